// TC3DData::ReadC3D: header, parameter section and frames of a C3D file.
//
// Every count that the header or the parameters announce is checked against the size of the
// file before anything is allocated, and every read is checked: a truncated or hostile file
// ends with a one-line reason in errorText, never with a read past the data.
#include "C3DFile/C3DReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "C3DFile/C3DFrames.h"
#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"
#include "platform/FileHandle.h"
#include "platform/TextCase.h"

bool TC3DData::ReadC3D(const char* path, bool withCameraMask, bool readFrames,
                       bool stripSubjectPrefixes) {
  c3d::C3DTrialReader reader(*this);
  return reader.Read(path, withCameraMask, readFrames, stripSubjectPrefixes);
}

namespace c3d {

namespace {

// A parameter section larger than this is not a parameter section.
constexpr long long kMaxParameterBytes = 64LL << 20;
// Frames are read through a buffer of an eighth of the data between these sizes (and at least
// one frame), one pread() call each: large enough that the calls cost little beside the
// decoding, small enough that a small file's read brings few fresh pages in for it (a fresh
// page costs about as much as a call).
constexpr size_t kFrameBufferMin = 16 << 10;
constexpr size_t kFrameBufferMax = 64 << 10;

// Reads bytes at offset of the file's descriptor, in one call where the system gives them all,
// past whatever its stream has buffered. False when the file ends first or a read fails.
bool ReadAt(FILE* file, long long offset, uint8_t* to, size_t bytes) {
  const int fd = fileno(file);
  while (bytes > 0) {
    const ssize_t n = pread(fd, to, bytes, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    to += n;
    bytes -= size_t(n);
    offset += n;
  }
  return true;
}

// The pages of a buffer read front to back given back to the system behind the reading, a
// megabyte or more at a time. The bytes given back read as zeros afterwards.
class PagesBehind {
 public:
  PagesBehind(uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Gives back the whole pages before data + offset not yet given back.
  void Release(size_t offset) {
    constexpr uintptr_t kPage = 4096;
    constexpr uintptr_t kAtLeast = uintptr_t(1) << 20;
    const uintptr_t base = uintptr_t(data_);
    const uintptr_t from = (base + done_ + kPage - 1) & ~(kPage - 1);
    const uintptr_t to = (base + std::min(offset, size_)) & ~(kPage - 1);
    if (to < from + kAtLeast) return;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    done_ = to - base;
  }

 private:
  uint8_t* data_;
  size_t size_;
  size_t done_ = 0;
};

bool SeekTo(FILE* file, long long offset) {
  return fseeko(file, off_t(offset), SEEK_SET) == 0;
}

// A rows x cols matrix: the spare one when it holds as many elements, else a new one. Its
// values are zeros only when zero is set: the frames overwrite every element otherwise.
Matrix2D* TakeMatrix(std::unique_ptr<Matrix2D>& spare, int rows, int cols, bool zero) {
  if (spare && spare->Reshape(rows, cols)) {
    if (zero) spare->Fill(0.0);
    return spare.release();
  }
  spare.reset();  // freed before the new block is taken
  Matrix2D* matrix = new Matrix2D;
  matrix->Create(rows, cols, zero);
  return matrix;
}

// The channel labels after the channel count was mended: the file's labels for the channels
// read, and "Channel n" for those it names none for.
void FitChannelLabels(TC3DData& t, int count) {
  if (count <= 0 || !t.analogLabels) {
    delete t.analogLabels;
    t.analogLabels = nullptr;
    if (count > 0) t.analogLabels = TC3DData::CreateLabelList(count, "Channel ");
    return;
  }
  while (t.analogLabels->count > count) t.analogLabels->Remove(t.analogLabels->count - 1);
  char text[TC3DData::kTextSize];
  for (int n = t.analogLabels->count + 1; n <= count; ++n) {
    snprintf(text, sizeof text, "Channel %d", n);
    TC3DData::SetLabelAt(text, n - 1, t.analogLabels);
  }
}

}  // namespace

bool C3DTrialReader::Fail(const char* text) {
  platform::CopyBounded(t_.errorText, sizeof t_.errorText, text);
  t_.loadMessage = text;
  return false;
}

void C3DTrialReader::NoteMissingFrames(long long stored, long long announced) {
  char text[TC3DData::kTextSize];
  snprintf(text, sizeof text,
           "Truncated File: %lld of the %lld frames announced are stored; %lld frames read",
           stored, announced, stored);
  Note(text);
}

void C3DTrialReader::Note(const char* text) {
  // A hostile file can give a note for each of millions of records: past this many characters
  // the notes only say that more follow.
  constexpr size_t kMostNoteText = size_t(64) << 10;
  const std::string more = "; and further notes not shown";
  std::string& notes = t_.loadMessage;
  if (notes.size() < kMostNoteText) {
    if (!notes.empty()) notes += "; ";
    notes += text;
  } else if (notes.compare(notes.size() - more.size(), more.size(), more) != 0) {
    notes += more;
  }
  // errorText keeps the start of the notes.
  platform::CopyBounded(t_.errorText, sizeof t_.errorText, notes.c_str());
}

int C3DTrialReader::SamplesFromRate() const {
  const double point = t_.pointRate;
  if (!(point > 0) || !(analogRate_ > 0) || !std::isfinite(analogRate_)) return 0;
  const double ratio = double(analogRate_) / point;
  const double whole = std::floor(ratio + 0.5);
  if (whole < 1 || whole > 65535 || std::fabs(ratio - whole) > 0.01 * whole) return 0;
  return int(whole);
}

std::string C3DTrialReader::SettleAnalogLayout(int A, int& C, int& M, int& frameC, int& frameM) {
  const int headerC = C, headerM = M;
  const int rateM = SamplesFromRate();
  char text[TC3DData::kTextSize] = {};
  frameC = C;
  frameM = M;
  // Where the header's samples per frame stand, an ANALOG:RATE that counts others is named.
  const auto headerStands = [&]() -> std::string {
    const double headerRate = double(M) * t_.pointRate;
    if (C <= 0 || !(headerRate > 0) || !(analogRate_ > 0) || !std::isfinite(analogRate_) ||
        std::fabs(double(analogRate_) - headerRate) <= 0.01 * headerRate)
      return std::string();
    snprintf(text, sizeof text,
             "The header announces %d analog samples per frame and ANALOG:RATE %g: the header's "
             "%g Hz read",
             M, double(analogRate_), headerRate);
    return text;
  };
  if (analogUsed_ < 0) {
    // No ANALOG:USED: the header stands unless its samples per frame give no sound count
    // (0, or more than the words per frame), and ANALOG:RATE gives one that divides them.
    const bool unsound = A > 0 && (M == 0 || M > A);
    if (!unsound) return headerStands();
    if (rateM > 0 && A % rateM == 0) {
      C = frameC = A / rateM;
      M = frameM = rateM;
      snprintf(text, sizeof text,
               "The header announces %d analog samples per frame and ANALOG:RATE %d: %d channels "
               "read",
               headerM, rateM, C);
    } else {
      // The frames still hold the header's words: they are skipped, not read as points.
      C = M = 0;
      frameC = A;
      frameM = 1;
      snprintf(text, sizeof text,
               "The header announces %d analog words at %d samples per frame, which give no "
               "channel count: the analog data was dropped",
               A, headerM);
    }
    return text;
  }
  const int used = analogUsed_;
  if (used == headerC && (used == 0 || M > 0)) return headerStands();
  if (used == 0) {
    C = M = frameC = frameM = 0;
    snprintf(text, sizeof text,
             "The header announces %d analog channels and ANALOG:USED 0: no channel read",
             headerC);
    return text;
  }
  // The samples per frame: ANALOG:RATE first, else the header's words per frame over USED when
  // they divide, else the header's samples per frame.
  const int fromWords = A > 0 && A % used == 0 ? A / used : 0;
  int samples = rateM;
  if (samples == 0) samples = fromWords;
  if (samples == 0) samples = headerM;
  if (samples == 0) {
    C = M = 0;
    frameC = A;
    frameM = 1;
    snprintf(text, sizeof text,
             "ANALOG:USED announces %d channels but neither the header nor ANALOG:RATE gives "
             "their samples per frame: the analog data was dropped",
             used);
    return text;
  }
  C = frameC = used;
  M = frameM = samples;
  if (headerC != used)
    snprintf(text, sizeof text,
             "The header announces %d analog channels and ANALOG:USED %d: %d channels read at %d "
             "samples per frame",
             headerC, used, used, samples);
  else
    snprintf(text, sizeof text,
             "The header announces %d analog samples per frame: %d read, as ANALOG:USED and "
             "ANALOG:RATE give",
             headerM, samples);
  return text;
}

bool C3DTrialReader::Read(const char* path, bool withCameraMask, bool readFrames,
                          bool stripSubjectPrefixes) {
  TC3DData& t = t_;
  t.moviesModified = false;
  // The matrices of the trial being replaced: a read of the same size decodes into them rather
  // than into new memory that the kernel would fault in page by page.
  std::unique_ptr<Matrix2D> sparePoints(t.points), spareAnalog(t.analog);
  t.points = t.analog = nullptr;
  if (!path) {
    t.Clear();
    return false;
  }
  // The path may be the trial's own (a reload), which Clear frees.
  const std::string pathCopy = path;
  path = pathCopy.c_str();
  t.Clear();
  t.path = owned_text::NewText(path);
  t.errorText[0] = 0;
  const platform::FileHandle handle = platform::OpenFile(path, "rb");
  if (!handle) return false;
  FILE* file = handle.get();
  // The length from the file's status: a seek to its end would read its last block into the
  // stream's buffer, and the frames read it again.
  struct stat status;
  const long long length = fstat(fileno(file), &status) == 0 ? (long long)status.st_size : -1;

  // Header, then the preamble of the parameter section, which names the processor.
  uint8_t raw[kBlockSize];
  const size_t headerBytes = fread(raw, 1, kBlockSize, file);
  // The header and the parameter section each carry the C3D key byte 0x50: a text or other
  // file named .c3d that has it in neither place is not a truncated C3D file.
  const bool headerKey = headerBytes >= 2 && raw[1] == 0x50;
  const char* const notC3D = "Not a C3D file: it does not start with a C3D header";
  if (!headerKey && (length < kBlockSize || headerBytes != size_t(kBlockSize))) return Fail(notC3D);
  if (length < kBlockSize || headerBytes != size_t(kBlockSize)) return Fail("Truncated File");
  const int firstBlock = raw[0];
  long long parameterStart = kBlockSize;
  if (firstBlock > 1) parameterStart = (long long)(firstBlock - 1) * kBlockSize;
  uint8_t preamble[4];
  if (!SeekTo(file, parameterStart) || fread(preamble, 1, 4, file) != 4)
    return Fail(headerKey ? "Truncated File" : notC3D);
  if (!headerKey && preamble[1] != 0x50) return Fail(notC3D);
  processor_ = preamble[3] - 83;
  if (!IsKnownProcessor(processor_)) return Fail("Processor Error");
  t.processor = processor_;
  sectionBlocks_ = preamble[2];
  parameterEnd_ = firstBlock + preamble[2];
  c3dReaderState.parameterEnd = parameterEnd_;

  C3DHeader header;
  header.Decode(raw, processor_);
  t.labelRangeKey = header.labelRangeKey;
  t.labelRangeBlock = header.labelRangeBlock;
  int P = header.pointCount;
  const int A = header.analogPerFrame;
  const float S = header.scale;
  int M = header.samplesPerFrame;
  t.pointRate = header.frameRate;
  long long frames = (long long)header.lastFrame - header.firstFrame + 1;
  // A header that announces no frames may still head a data section (some recorders leave the
  // frame numbers at 0 and count nothing): whether it holds frames is known after the
  // parameters, which place the data and count them.
  const bool headerEmpty = frames < 1;
  if (headerEmpty) frames = 0;
  int C = M != 0 ? A / M : A;
  t.integerData = !(S < 0);
  points_ = P;
  channels_ = C;

  C3DFrameFormat format{P, C, M, !t.integerData, processor_};
  long long frameBytes = (long long)format.FrameBytes();
  if (header.dataStart > 0) {
    dataOffset_ = (long long)(header.dataStart - 1) * kBlockSize;
  } else {
    dataOffset_ = length - frames * frameBytes;
  }
  if (dataOffset_ <= 0) return Fail("Offset Error");
  // Whether the frames fit in the file is known after the parameters, which give the exact place
  // of the data and the point count (POINT:USED). Until then nothing is sized after a header
  // point count whose frames the file cannot hold.
  const bool headerFits = frameBytes == 0 || frames <= length / frameBytes;
  const int headerChannels = C;
  if (C != 0) t.SetDefaultChannelLabels(C);

  if (headerFits) t.SetDefaultPointLabels(P);

  if (!ReadParameterSection(file, parameterStart, length)) return false;
  SettlePlates();

  // A header point count that disagrees with POINT:USED: the frames are taken as laid out for
  // POINT:USED points, as the common readers take them, so that no point is read misaligned.
  // The analog layout may be mended likewise from the ANALOG group. A mended count whose frames
  // the data section cannot hold, where the header's fit, is no mending: the header's count is
  // read, and the note names both.
  const int headerPoints = P;
  const bool usedDiffers = pointsUsed_ >= 0 && pointsUsed_ != P;
  if (usedDiffers) format.points = pointsUsed_;
  const C3DFrameFormat headerAnalog = format;
  const int headerSamples = M;
  const std::string analogNote =
      SettleAnalogLayout(A, C, M, format.channels, format.samplesPerFrame);
  const int mendedC = C, mendedM = M;
  {
    const long long held = dataOffset_ < length ? length - dataOffset_ : 0;
    const auto fits = [&](const C3DFrameFormat& f) {
      const long long bytes = (long long)f.FrameBytes();
      return header.dataStart <= 0 || bytes == 0 || frames <= held / bytes;
    };
    // The layouts to try, the file's parameters first.
    struct Layout {
      C3DFrameFormat format;
      bool usedPoints, mendedAnalog;
    };
    // At most four: with and without the mended analog layout, each by POINT:USED and by the
    // header's point count.
    Layout layouts[4] = {{format, true, true}};
    size_t count = 1;
    if (!analogNote.empty()) layouts[count++] = {headerAnalog, true, false};
    if (usedDiffers) {
      // (A header's count that leaves the frames empty reads nothing of them: no candidate.)
      for (size_t k = 0, n = count; k < n; ++k) {
        Layout byHeader = layouts[k];
        byHeader.format.points = headerPoints;
        byHeader.usedPoints = false;
        if (byHeader.format.FrameBytes() > 0) layouts[count++] = byHeader;
      }
    }
    const Layout* chosen = &layouts[0];
    for (size_t k = 0; k < count; ++k)
      if (fits(layouts[k].format)) {
        chosen = &layouts[k];
        break;
      }
    // A file that ends on a whole frame of POINT:USED points before its announced end is a
    // capture stopped early (read below with the frames it holds), unless the header's count
    // fills the data section to its last block.
    if (!chosen->usedPoints) {
      const long long usedBytes = (long long)layouts[0].format.FrameBytes();
      const long long bytes = (long long)chosen->format.FrameBytes();
      const bool stoppedEarly = usedBytes > 0 && held >= usedBytes && held % usedBytes == 0;
      if (stoppedEarly && held - frames * bytes >= kBlockSize) chosen = &layouts[0];
    }
    char text[TC3DData::kTextSize];
    if (usedDiffers && chosen->usedPoints) {
      snprintf(text, sizeof text,
               "The header announces %d points and POINT:USED %d: %d points read", headerPoints,
               pointsUsed_, pointsUsed_);
      Note(text);
    } else if (usedDiffers) {
      snprintf(text, sizeof text,
               "The header announces %d points and POINT:USED %d, whose frames the file cannot "
               "hold: the header's %d points read",
               headerPoints, pointsUsed_, headerPoints);
      Note(text);
    }
    if (!analogNote.empty() && !chosen->mendedAnalog) {
      snprintf(text, sizeof text,
               "ANALOG:USED %d and ANALOG:RATE %g give frames larger than the file holds: the "
               "header's %d channels read",
               analogUsed_, double(analogRate_), headerChannels);
      Note(text);
    } else if (!analogNote.empty()) {
      Note(analogNote.c_str());
    }
    format = chosen->format;
    P = points_ = format.points;
    C = chosen->mendedAnalog ? mendedC : headerChannels;
    M = chosen->mendedAnalog ? mendedM : headerSamples;
  }
  channels_ = C;
  if (scales_.size() > size_t(C)) scales_.resize(size_t(C));
  if (offsets_.size() > size_t(C)) offsets_.resize(size_t(C));
  FinishAnalogParameters(!format.floatData);
  if (C != headerChannels) FitChannelLabels(t, C);
  if (format.FrameBytes() != size_t(frameBytes)) {
    const long long oldBytes = frameBytes;
    frameBytes = (long long)format.FrameBytes();
    if (header.dataStart <= 0 && dataOffset_ == length - frames * oldBytes)
      dataOffset_ = length - frames * frameBytes;
    if (dataOffset_ <= 0) return Fail("Offset Error");
  }

  // The TRIAL range lifts the 16-bit limit of the header's frame numbers. It only describes
  // data that the file holds, so a file without samples keeps the header's count. A range from
  // 0 counts where the header numbers its frames from 0 too.
  const bool trialFromZero = trialStartRead_ && t.firstFrame == 0 && header.firstFrame == 0;
  if ((t.firstFrame != 0 || trialFromZero) && t.lastFrame > t.firstFrame && frameBytes > 0) {
    frames = (long long)t.lastFrame - t.firstFrame + 1;
  } else {
    t.firstFrame = header.firstFrame;
    t.lastFrame = header.lastFrame;
    SettleFrameCount(header, frames, frameBytes, length);
  }
  TakeDataStartPastTheRecords(header, parameterStart, frames, frameBytes, length);
  if (frames < 1 && headerEmpty) {
    if (!PlaceDataAfterSection(header, parameterStart, frameBytes, length)) return false;
    frames = FramesOfAnUncountedSection(header, frameBytes, length);
  }
  if (frames < 1) return Fail("Empty File");
  // Frames without samples cannot be counted from the file's length: POINT:FRAMES bounds them.
  if (frameBytes == 0 && pointFrames_ > 0 && frames > pointFrames_) {
    char text[TC3DData::kTextSize];
    snprintf(text, sizeof text,
             "The header announces %lld frames and POINT:FRAMES %lld, with no samples stored: "
             "%lld frames read",
             frames, pointFrames_, pointFrames_);
    Note(text);
    frames = pointFrames_;
    t.lastFrame = int(std::min<long long>(t.firstFrame + frames - 1, 0x7FFFFFFF));
  }
  // Nothing is sized after the announced frames before they are compared with the file. A file
  // that ends on a whole frame before the announced end (a capture stopped early) gives the
  // frames it holds; one cut inside a frame is damaged and refused.
  if (frameBytes > 0) {
    const long long stored = dataOffset_ > length ? 0 : (length - dataOffset_) / frameBytes;
    if (frames > stored) {
      if (stored < 1 || (length - dataOffset_) % frameBytes != 0) return Fail("Truncated File");
      NoteMissingFrames(stored, frames);
      frames = stored;
      t.lastFrame = int(std::min<long long>(t.firstFrame + stored - 1, 0x7FFFFFFF));
    }
  }
  if (frames > 0x7FFFFFFF) return Fail("Truncated File");
  const int N = int(frames);
  bool pointsFound = false;
  if (P < 1 && pointsUsed_ < 0 && header.dataStart > 0 && dataOffset_ < length) {
    // No point announced anywhere, yet the frames leave room for points beyond a block of
    // padding: the header's point count is damaged. Whole points at the start of each frame
    // are read; room that holds no whole number of them is refused, since the analog samples
    // would be read from the wrong bytes.
    const long long pointBytes = frames * (t.integerData ? 8 : 16);
    const long long spare = (length - dataOffset_) - frames * frameBytes;
    if (spare >= std::max<long long>(pointBytes, kBlockSize)) {
      const long long found = spare / pointBytes;
      if (spare - found * pointBytes >= kBlockSize || found > 0xFFFF)
        return Fail("Damaged File: the header announces no points and the file has no "
                    "POINT:USED, but its frames hold more than its analog samples");
      char text[TC3DData::kTextSize];
      snprintf(text, sizeof text,
               "The header announces no points and the file has no POINT:USED, but its frames "
               "hold %lld: %lld points read",
               found, found);
      Note(text);
      P = points_ = int(found);
      format.points = P;
      frameBytes = (long long)format.FrameBytes();
      pointsFound = true;
    }
  }
  // Frame numbers from 0 are kept: the events are timed from them, and a save gives them back.
  t.fileFirstFrame = std::max(t.firstFrame, 0);
  ReadHeaderEvents(header);
  SettleEventTimes();
  // EVENT:TIMES are times of the recording: the events land on columns of the trial, counted
  // from its first frame (the header's when the file has no TRIAL group).
  if (t.eventTimes && t.pointRate > 0) {
    const double shift = (t.fileFirstFrame - 1) / double(t.pointRate);
    for (int i = 0; i < t.eventTimeCount; ++i) t.eventTimes[i] -= shift;
  }

  t.dimension = withCameraMask ? 5 : 4;
  if (C != 0) {
    t.analogRate = float(M) * t.pointRate;
    t.analog = TakeMatrix(spareAnalog, C, int(std::min<long long>((long long)M * N, 0x7FFFFFFF)),
                          !readFrames);
    if (M > 0 && !t.analog->GetData()) return Fail("Not enough memory for the analog data");
  }
  t.headerPointCount = P;
  NumberCalibrations();
  if (P < 1) t.headerPointCount = 1;
  t.points = TakeMatrix(sparePoints, t.dimension * t.headerPointCount, N, !readFrames || P < 1);
  if (!t.points->GetData()) return Fail("Not enough memory for the points");
  if (P < 1) t.SetDefaultPointLabels(1);
  t.standInPoint = P < 1;
  t.residualScale = std::isfinite(S) ? std::fabs(S) : 0.0f;
  if (usedDiffers || !headerFits || pointsFound) t.FitPointLabels();
  t.invalidValue = 0;

  if (readFrames && !ReadFrames(file, N, format, S)) {
    // Blocks that were not zeroed hold what the frames read left: no value a reader made up.
    t.points->Fill(0.0);
    if (t.analog) t.analog->Fill(0.0);
    return false;
  }
  if (t.analog) {
    t.ApplyPlateCalibration();
    NoteZeroCalibrations();
  }
  NoteUncomputablePlates();
  NoteStandInLabels();
  t.ApplyEventParameters();
  if (stripSubjectPrefixes && std::abs(t.subjectsUsed) < 2) t.StripSubjectPrefixes();
  return true;
}

void C3DTrialReader::NumberCalibrations() {
  TC3DData& t = t_;
  int typeFour = 0;
  for (int p = 0; p < t.plateCount; ++p) typeFour += t.plates[p].type == 4;
  // CAL_MATRIX holds a matrix for each type-4 plate, in their order; a file may hold one for
  // every plate instead (those of the other plates unused), and then a type-4 plate's is the
  // one of its own position.
  const bool everyPlate = calMatrices_ == t.plateCount && calMatrices_ > typeFour;
  for (int p = 0, k = 0; p < t.plateCount; ++p)
    if (t.plates[p].type == 4) {
      t.plates[p].calIndex = everyPlate ? p : k;
      ++k;
    }
}

void C3DTrialReader::NoteZeroCalibrations() {
  // ApplyPlateCalibration leaves type 4 only to a plate whose matrix holds nothing but zeros.
  for (int p = 0; p < t_.plateCount; ++p) {
    if (t_.plates[p].type != 4) continue;
    char text[TC3DData::kTextSize];
    snprintf(text, sizeof text,
             "FORCE_PLATFORM:CAL_MATRIX holds only zeros for plate %d: its channels are kept "
             "uncalibrated as the file gives them, and it gives no forces",
             p + 1);
    Note(text);
  }
}

void C3DTrialReader::NoteStandInLabels() {
  TLabelList* labels = t_.pointLabels;
  if (!labels || t_.standInPoint) return;
  if (named_.empty()) {
    // The file names no point: every label is one the read made ("Marker n" at n - 1).
    for (int i = 0; i < labels->count; ++i) t_.standInLabels.insert(i);
    return;
  }
  // "Marker n" is made in place, and the points come in order: each joins the set at its end,
  // so that a file of tens of thousands of unnamed points costs no formatted text, no search
  // and no allocation per point.
  static constexpr char kMade[] = "Marker ";
  constexpr size_t kPrefix = sizeof kMade - 1;
  char text[kPrefix + 16];
  memcpy(text, kMade, kPrefix);
  for (int i = 0; i < labels->count; ++i) {
    const bool named = size_t(i) < named_.size() && named_[size_t(i)];
    const char* name = labels->items[i]->GetName();
    if (named && *name) continue;
    // A blank label is no name either: the point is shown as one the file named none for, so
    // that a copy saved with its labels blank reads back as the original did.
    if (!named && strncmp(name, kMade, kPrefix) != 0) continue;
    *std::to_chars(text + kPrefix, text + sizeof text - 1, i + 1).ptr = '\0';
    if (named)
      labels->SetName(i, text);
    else if (strcmp(name + kPrefix, text + kPrefix) != 0)
      continue;
    t_.standInLabels.insert(i);
  }
}

bool C3DTrialReader::PlaceDataAfterSection(const C3DHeader& header, long long parameterStart,
                                           long long frameBytes, long long length) {
  if (dataStartRead_ || (header.dataStart > 0 && dataOffset_ < length) || frameBytes <= 0)
    return true;
  const long long after = (parameterEnd_ - 1) * kBlockSize;
  char text[TC3DData::kTextSize];
  // A block count of 0, or one that ends the section inside its records, places nothing: where
  // a frame fits after the records, the file may hold frames whose start is not known, and is
  // not empty.
  const long long recordsBlockEnd = (recordsEnd_ + kBlockSize - 1) / kBlockSize * kBlockSize;
  if ((after <= parameterStart || after < recordsEnd_) && recordsBlockEnd <= length - frameBytes &&
      dataStartBlock_ < 0) {
    snprintf(text, sizeof text,
             "The header gives no data start, POINT:DATA_START gives none, and the parameter "
             "section counts %d blocks, which end %s: the data start is not known",
             sectionBlocks_, after <= parameterStart ? "at its start" : "inside its records");
    return Fail(text);
  }
  // Only where a frame fits after the section: else the data start is not known, and the file
  // holds no frame there.
  if (after <= parameterStart || after > length - frameBytes) return true;
  if (dataStartBlock_ >= 0) {
    // POINT:DATA_START is there but names another block: its value is damaged, or the data
    // start after a gap. Neither block can be told the data's.
    snprintf(text, sizeof text,
             "The header gives no data start, and POINT:DATA_START gives block %lld, not the one "
             "after the parameter section (%lld): the data start is not known",
             dataStartBlock_, parameterEnd_);
    return Fail(text);
  }
  dataOffset_ = after;
  c3dReaderState.dataStart = dataOffset_;
  snprintf(text, sizeof text,
           "The header gives no data start and POINT:DATA_START gives none: the data read from "
           "block %lld, after the parameter section",
           parameterEnd_);
  Note(text);
  return true;
}

void C3DTrialReader::TakeDataStartPastTheRecords(const C3DHeader& header, long long parameterStart,
                                                 long long frames, long long frameBytes,
                                                 long long length) {
  // Only where the header places no data (a start of 0, or one past the file) and the block
  // count did not lead to POINT:DATA_START.
  if (dataStartRead_ || dataStartBlock_ < 2 || frameBytes <= 0) return;
  if (header.dataStart > 0 && dataOffset_ < length) return;
  const long long offset = (dataStartBlock_ - 1) * kBlockSize;
  if (offset < recordsEnd_ || offset <= parameterStart || offset >= length) return;
  // The frames counted, by the header or else by POINT:FRAMES, all fit from there. Where none
  // count them, nothing tells a damaged POINT:DATA_START from a damaged block count that still
  // places a frame past the records: only a block count that places none is overruled.
  const long long counted = frames > 0 ? frames : pointFrames_;
  const long long held = (length - offset) / frameBytes;
  if (held < std::max(counted, 1LL)) return;
  const long long after = (parameterEnd_ - 1) * kBlockSize;
  if (counted < 1 && after >= recordsEnd_ && after <= length - frameBytes) return;
  if (offset == dataOffset_) {
    dataStartRead_ = true;
    return;
  }
  char place[64];
  if (header.dataStart > 0)
    snprintf(place, sizeof place, "a data start past the end of the file (block %d)",
             header.dataStart);
  else
    snprintf(place, sizeof place, "no data start");
  char text[TC3DData::kTextSize];
  snprintf(text, sizeof text,
           "The header gives %s and the parameter section counts %d blocks, which would put the "
           "data at block %lld, but POINT:DATA_START gives block %lld, after the parameter "
           "records: the data read from there",
           place, sectionBlocks_, parameterEnd_, dataStartBlock_);
  Note(text);
  dataOffset_ = offset;
  dataStartRead_ = true;
  c3dReaderState.dataStart = dataOffset_;
}

long long C3DTrialReader::FramesOfAnUncountedSection(const C3DHeader& header,
                                                       long long frameBytes, long long length) {
  // The header counts no frame, nor POINT:FRAMES a count the section holds, but the data section
  // may hold frames. A block or less after the data start can be the padding of an empty
  // section: that is no frame, unless POINT:FRAMES counts frames it holds (a short session),
  // which are read, the rest of the block being padding.
  if (frameBytes <= 0 || dataOffset_ <= 0 || dataOffset_ >= length) return 0;
  const long long rest = length - dataOffset_;
  const bool shortSession = pointFrames_ > 0 && rest / frameBytes >= pointFrames_;
  if (rest <= kBlockSize && !shortSession) return 0;
  const int first = std::max(header.firstFrame, 1);
  const long long held = std::min<long long>(rest <= kBlockSize ? pointFrames_ : rest / frameBytes,
                                             0x7FFFFFFFLL - first + 1);
  if (held < 1) return 0;
  t_.firstFrame = first;
  t_.lastFrame = int(first + held - 1);
  char text[TC3DData::kTextSize];
  snprintf(text, sizeof text,
           "The header announces frames %d to %d and POINT:FRAMES %lld, but the data section "
           "holds %lld frames: frames %d to %d read",
           header.firstFrame, header.lastFrame, pointFrames_, held, t_.firstFrame, t_.lastFrame);
  Note(text);
  return held;
}

void C3DTrialReader::SettleFrameCount(const C3DHeader& header, long long& frames,
                                      long long frameBytes, long long length) {
  // A header at its 16-bit limit cannot count the frames, and POINT:FRAMES then counts them
  // modulo 65536: only a header below it is checked.
  const long long counted = pointFrames_;
  if (counted < 1 || counted == frames || header.lastFrame >= 0xFFFF) return;
  char text[TC3DData::kTextSize];
  if (frameBytes <= 0 || header.dataStart <= 0 || dataOffset_ >= length ||
      (length - dataOffset_) / frameBytes < counted) {
    // The header stands, and the count it overrides is named (frames without samples beyond
    // POINT:FRAMES are cut to it after this, with their own note). A header that counts none
    // has the data section's frames read after this, said there.
    if (frames >= 1 && (frameBytes > 0 || frames < counted)) {
      snprintf(text, sizeof text,
               "The header announces frames %d to %d and POINT:FRAMES %lld: the header's frames "
               "kept",
               header.firstFrame, header.lastFrame, counted);
      Note(text);
    }
    return;
  }
  // The last frame number stands when it leaves room for the frames counted; otherwise the
  // first one does.
  int first = header.lastFrame - int(counted) + 1;
  if (first < 1) first = std::max(header.firstFrame, 1);
  snprintf(text, sizeof text,
           "The header announces frames %d to %d and POINT:FRAMES %lld: frames %d to %lld read",
           header.firstFrame, header.lastFrame, counted, first, first + counted - 1);
  Note(text);
  frames = counted;
  t_.firstFrame = first;
  t_.lastFrame = int(first + counted - 1);
}

void C3DTrialReader::ReadHeaderEvents(const C3DHeader& header) {
  TC3DData& t = t_;
  const int count = std::min(std::max(header.eventCount, 0), kMaxHeaderEvents);
  if (count <= 0) return;
  // The header's times are times of the recording, frame number n at (n - 1) / rate: each
  // event lands on the column of the trial of its time. One before the trial's first frame
  // stands outside it (frame -1) and keeps its time for the writer; one without a usable time
  // stays outside the trial rather than at a made-up frame.
  const int shift = t.fileFirstFrame - 1;
  t.events = new TLabelList;
  int timeless = 0;
  for (int i = 0; i < count; ++i) {
    const double f = std::floor(double(t.pointRate) * header.eventTimes[i] + 0.5) - shift;
    const bool usable = std::isfinite(f) && f > -2e9 && f < 2e9;
    if (!usable) ++timeless;
    TLabelItem event(usable && f >= 0 ? int(f) : -1, HeaderLabel(header.eventLabels[i]).c_str());
    event.genericFlag = char(header.eventFlags[i]);
    t.events->Add(event);
    if (usable)
      t.headerEventTimes.push_back({HeaderLabel(header.eventLabels[i]), header.eventTimes[i]});
    if (usable && f < 0)
      t.outsideEvents.push_back({event.GetName(), header.eventTimes[i], event.genericFlag});
  }
  if (timeless > 0) {
    char text[TC3DData::kTextSize];
    snprintf(text, sizeof text,
             "%d of the %d header events have no usable time: kept outside the trial", timeless,
             count);
    Note(text);
  }
}

bool C3DTrialReader::ReadParameterSection(FILE* file, long long start, long long length) {
  // The section runs up to the data (or to the end of the file when it follows the data).
  long long limit = length;
  if (start < dataOffset_)
    limit = std::min(length, std::max(dataOffset_, (parameterEnd_ - 1) * (long long)kBlockSize));
  limit = std::min(limit, start + kMaxParameterBytes);
  if (limit <= start + 4) return Fail("Truncated File");
  std::vector<uint8_t> section(size_t(limit - start));
  if (!SeekTo(file, start) || fread(section.data(), 1, section.size(), file) != section.size())
    return Fail("Truncated File");

  C3DRecordReader reader(section.data(), section.size(), start, processor_);
  C3DRecord record;
  bool groupsDropped = false;
  for (int g = 0; g < t_.groupCount; ++g) KnowGroup(t_.groups[size_t(g)]);
  // What the trial builds from a large section (its labels, the generic store) comes on top of
  // the section itself: the section's pages behind the records already read are given back, so
  // that the two are not held whole at once. The record reader only reads on from its position.
  PagesBehind readPages(section.data(), section.size());
  for (;;) {
    if (start < dataOffset_ && reader.Position() >= dataOffset_) break;
    readPages.Release(size_t(reader.Position() - start));
    const C3DRecordReader::Status status = reader.Next(record);
    // Where the records end: a section cut short tells it not.
    if (status != C3DRecordReader::Status::Truncated)
      recordsEnd_ = std::max(recordsEnd_, reader.Position());
    if (status == C3DRecordReader::Status::End) break;
    if (status == C3DRecordReader::Status::Truncated) {
      // A section that ends before the file does was read whole: a record that runs past it
      // is damaged, and the file is not cut short. It is skipped like any other.
      if (limit >= length || record.name.empty()) return Fail("Truncated File");
      NoteDamagedRecord(record);
      break;
    }
    if (record.damaged || record.shortOfLink || record.nameDamaged || record.descriptionCut ||
        record.zeroLength || record.offLink || !record.passedOver.empty()) {
      NoteDamagedRecord(record);
      if (record.damaged) continue;
    }
    if (record.isGroup) {
      if (!t_.AddGroup(record.name.c_str(), record.groupId, record.locked)) {
        if (!groupsDropped) {
          char text[TC3DData::kTextSize];
          snprintf(text, sizeof text,
                   "The file has more than %d groups: the later ones are not kept",
                   TC3DData::kMaxGroups);
          Note(text);
        }
        groupsDropped = true;
        continue;
      }
      KnowGroup(t_.groups.back());
      if (!record.description.empty())
        owned_text::ReplaceText(t_.groups.back()->description, record.description);
    } else if (const char* groupName = GroupNameOf(record.groupId)) {
      ReadParameterValue(record, groupName);
    } else {
      KeepUndeclared(record);
    }
  }
  SettleUndeclared();
  NoteRepeatedNames();
  c3dReaderState.dataStart = dataOffset_;
  return true;
}

void C3DTrialReader::KnowGroup(TC3DGroup* group) {
  const int id = std::abs(group->id);
  if (id < 128 && !groupNames_[size_t(id)]) groupNames_[size_t(id)] = group->name;
  groupsByName_.emplace(platform::ToUpperAscii(group->name ? group->name : ""), group);
}

void C3DTrialReader::NoteDamagedRecord(const C3DRecord& record) {
  const std::string name = ShownName(record);
  const char* kind = record.isGroup ? "group record" : "parameter record";
  char text[TC3DData::kTextSize];
  if (record.zeroLength) {
    snprintf(text, sizeof text,
             "The %s %s has a name length of 0, which would end the parameter section, but "
             "records follow: read with the length of its name (%zu)",
             kind, name.c_str(), record.name.size());
    Note(text);
    NotePassedOver(record);
    return;
  }
  if (record.falseEnd) {
    snprintf(text, sizeof text,
             "The parameter section holds a zero name length, which would end it, where records "
             "follow: the %zu bytes up to them skipped",
             record.skipped);
    const std::string names =
        record.passedOver.empty() ? "" : ", and with them the records " + PassedOverNames(record);
    Note((text + names).c_str());
    return;
  }
  if (record.runsPast) {
    snprintf(text, sizeof text,
             "The %s %s is damaged (it runs past the parameter section, and no record follows "
             "it): skipped",
             kind, name.c_str());
    const std::string names =
        record.passedOver.empty() ? "" : ", and with it the records " + PassedOverNames(record);
    Note((text + names).c_str());
    return;
  }
  if (record.nameDamaged && !record.damaged) {
    snprintf(text, sizeof text, "The %s %s has a damaged name: kept under it", kind,
             name.c_str());
    Note(text);
    if (!record.shortOfLink && !record.descriptionCut) {
      NotePassedOver(record);
      return;
    }
  }
  if (record.skipped) {
    snprintf(text, sizeof text,
             "The %s %s is damaged (neither its link nor its fields lead to another record): %zu "
             "bytes skipped%s",
             kind, name.c_str(), record.skipped,
             record.isGroup ? ", with the group's parameters in them" : "");
    const std::string names = !record.passedOver.empty()
                                  ? ", and with them the records " + PassedOverNames(record)
                              : record.restUnread ? ", and the records after it could not be read"
                                                  : "";
    Note((text + names).c_str());
    return;
  } else if (record.descriptionCut) {
    snprintf(text, sizeof text,
             "The %s %s has a link that ends inside its description: read without it", kind,
             name.c_str());
  } else if (record.offLink) {
    snprintf(text, sizeof text,
             "The %s %s does not end where its link leads: read by its fields (its link, or its "
             "type or a dimension, is damaged)",
             kind, name.c_str());
  } else if (record.isGroup) {
    snprintf(text, sizeof text,
             "The group record %s ends %zu bytes before its link: the bytes between skipped",
             name.c_str(), record.shortOfLink);
  } else if (record.unknownLayout) {
    const bool type = TC3DParam::ElementSize(record.type) == 0;
    snprintf(text, sizeof text,
             "The parameter record %s has %s %d, which the format does not have: its values "
             "cannot be read, and it was skipped",
             name.c_str(), type ? "the type" : "a dimension count of",
             type ? record.type : record.storedDimCount);
  } else if (record.damaged) {
    snprintf(text, sizeof text,
             "The parameter record %s is damaged (its values run past its link): skipped",
             name.c_str());
  } else if (record.shortOfLink) {
    snprintf(text, sizeof text,
             "The parameter record %s ends %zu bytes before its link: its values may be "
             "incomplete",
             name.c_str(), record.shortOfLink);
  } else {
    // Read whole: only what it was read past is told.
    NotePassedOver(record);
    return;
  }
  Note(text);
  NotePassedOver(record);
}

void C3DTrialReader::NotePassedOver(const C3DRecord& record) {
  if (record.passedOver.empty() || record.skipped) return;
  Note(("The " + std::string(record.isGroup ? "group" : "parameter") + " record " +
        ShownName(record) + " was read past the records " + PassedOverNames(record) +
        ", which were not read")
           .c_str());
}

std::string C3DTrialReader::PassedOverNames(const C3DRecord& record) const {
  // A group read past its own parameters names them: it is not yet among the trial's groups.
  std::map<int, std::string> seenGroups;
  if (record.isGroup && !record.damaged) seenGroups[record.groupId] = record.name;
  for (const C3DRecord::Seen& s : record.passedOver)
    if (s.isGroup) seenGroups[s.groupId] = s.name;
  // A hostile section can seem to hold thousands: the first ones are named, the rest counted.
  constexpr size_t kMostNamed = 24;
  std::string names;
  size_t named = 0;
  for (const C3DRecord::Seen& s : record.passedOver) {
    if (named == kMostNamed) break;
    std::string shown = s.name;
    if (!s.isGroup) {
      const auto seen = seenGroups.find(s.groupId);
      const char* group = seen != seenGroups.end() ? seen->second.c_str() : GroupNameOf(s.groupId);
      shown = group ? std::string(group) + ":" + s.name
                    : s.name + " (group " + std::to_string(s.groupId) + ")";
    }
    names += (named++ ? ", " : "") + shown;
  }
  if (record.passedOver.size() > named)
    names += " and " + std::to_string(record.passedOver.size() - named) + " more";
  return names;
}

namespace {

// Offsets within 2047 of 32767 lie near the middle of unsigned 16-bit samples (32768).
constexpr int kNearUnsignedMiddle = 32767 - 2047;

}  // namespace

void C3DTrialReader::FinishAnalogParameters(bool integerSamples) {
  // Offsets are signed unless ANALOG:FORMAT says "UNSIGNED", as the samples are, or the offsets
  // themselves show unsigned samples where the format says nothing.
  const bool inferred = t_.analogSigned && OffsetsLookUnsigned(integerSamples);
  // Offsets of unsigned samples are those of integer samples stored unsigned too.
  if (inferred) t_.analogSigned = false;
  const bool unsignedWords = !t_.analogSigned;
  offsetValues_.assign(offsets_.size(), 0.0f);
  int negative = 0, firstNegative = 0, lastNegative = 0;
  int lowest = 32767, highest = 0;
  for (size_t i = 0; i < offsets_.size(); ++i) {
    const uint16_t word = offsets_[i];
    offsetValues_[i] = unsignedWords ? float(word) : float(int16_t(word));
    if (int16_t(word) < 0) {
      if (negative++ == 0) firstNegative = int(i) + 1;
      lastNegative = int(i) + 1;
    }
    lowest = std::min(lowest, int(int16_t(word)));
    highest = std::max(highest, int(int16_t(word)));
  }
  for (int c = 0; c < TC3DData::kMaxChannels; ++c) {
    if (size_t(c) < scales_.size()) t_.analogScale[c] = scales_[size_t(c)];
    if (size_t(c) < offsetValues_.size()) t_.analogOffset[c] = offsetValues_[size_t(c)];
  }
  if (!inferred) return;
  const char* lead =
      "ANALOG:FORMAT does not say whether the analog samples are signed, and ANALOG:OFFSET holds "
      "the offsets of unsigned samples:";
  char text[TC3DData::kTextSize];
  if (negative == 0) {
    char range[32];
    snprintf(range, sizeof range, lowest == highest ? "%d" : "%d to %d", lowest, highest);
    snprintf(text, sizeof text,
             "%s all %zu offsets, %s, lie near 32768, the middle of unsigned 16-bit samples: "
             "integer samples read as unsigned",
             lead, offsets_.size(), range);
  } else if (negative == 1)
    snprintf(text, sizeof text,
             "%s the offset below 0, of channel %d, read as unsigned words (-32768 as 32768), "
             "and integer samples as unsigned",
             lead, firstNegative);
  else
    snprintf(text, sizeof text,
             "%s the %d offsets below 0, of channels %d to %d, read as unsigned words (-32768 as "
             "32768), and integer samples as unsigned",
             lead, negative, firstNegative, lastNegative);
  Note(text);
}

bool C3DTrialReader::OffsetsLookUnsigned(bool integerSamples) const {
  // Offsets are stored as 16-bit words. A word of -32768 puts a signed channel's zero at the very
  // bottom of its range, and negative words beside offsets near 32767 (the middle of unsigned
  // 16-bit samples) are offsets of 32768 and up wrapped by the word: other tools read both as
  // unsigned, and so does this reader. A file that names its format is read as it says.
  if (analogFormatRead_) return false;
  bool negative = false, nearMiddle = false, bottom = false;
  // Every channel's offset near the middle (none below 0) is a converter centred on 32768 whose
  // integer samples are unsigned: a signed channel whose zero lay there would have almost no
  // room above it. Offsets near the middle beside small ones are left signed: the small ones are
  // those of signed channels (or of channels a recorder left at 0), which an unsigned reading
  // would move by 65536 wherever they go below 0, and such a file cannot be told from one whose
  // channels are all signed.
  bool allNearMiddle = integerSamples && !offsets_.empty() && offsets_.size() == size_t(channels_);
  for (const uint16_t word : offsets_) {
    const int value = int16_t(word);
    negative = negative || value < 0;
    bottom = bottom || value == -32768;
    nearMiddle = nearMiddle || value >= kNearUnsignedMiddle;
    allNearMiddle = allNearMiddle && value >= kNearUnsignedMiddle;
  }
  return bottom || (negative && nearMiddle) || allNearMiddle;
}

bool C3DTrialReader::ReadFrames(FILE* file, int frames, const C3DFrameFormat& format,
                                float scale) {
  TC3DData& t = t_;
  const int points = format.points, channels = format.channels;
  const size_t frameBytes = format.FrameBytes();
  if (frameBytes == 0) return true;
  if (!SeekTo(file, dataOffset_)) return Fail("Offset Error");

  C3DFrameDecoder decoder(format);
  if (points > 0)
    decoder.SetPoints(t.points->GetData(), t.points->GetRows(), t.dimension, scale);
  if (t.analog && t.analog->GetData()) {
    const float general = c3dReaderState.generalScale;
    std::vector<float> offsets(static_cast<size_t>(channels));
    std::vector<float> multipliers(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
      const size_t i = size_t(c);
      const float channelScale = i < scales_.size() ? scales_[i] : 1.0f;
      offsets[i] = i < offsetValues_.size() ? offsetValues_[i] : 0.0f;
      // The multiplier of (raw - offset): the channel scale times the general scale, for the
      // channels of a calibrated plate too (its matrix is applied to the scaled signals).
      multipliers[i] = t.ScaleAnalogValue(1.0f, 0.0f, channelScale * general, c);
    }
    decoder.SetAnalog(t.analog->GetData(), t.analog->GetRows(), std::move(offsets),
                      std::move(multipliers), t.analogSigned);
  }

  const size_t bufferBytes =
      std::clamp<size_t>(size_t(frames) * frameBytes / 8, kFrameBufferMin, kFrameBufferMax);
  const size_t perBuffer =
      std::min<size_t>(size_t(frames), std::max<size_t>(1, bufferBytes / frameBytes));
  // Not value-initialised: the reads fill what the decoder reads.
  const std::unique_ptr<uint8_t[]> buffer(new uint8_t[perBuffer * frameBytes]);
  long long at = dataOffset_;
  for (int f = 0; f < frames;) {
    const int n = int(std::min<size_t>(perBuffer, size_t(frames - f)));
    const size_t bytes = size_t(n) * frameBytes;
    if (!ReadAt(file, at, buffer.get(), bytes)) return Fail("Truncated File");
    at += (long long)bytes;
    // The columns these frames fill come into memory now, a buffer at a time, rather than page
    // by page as the decoder's writes reach them, or all at once, which made large reads less
    // steady (a smaller matrix came in at its allocation, and the call does nothing).
    if (points > 0) t.points->Prefault(f, n);
    if (t.analog && channels > 0)
      t.analog->Prefault(int64_t(f) * format.samplesPerFrame, int64_t(n) * format.samplesPerFrame);
    decoder.Decode(buffer.get(), f, n);
    f += n;
  }
  return true;
}

}  // namespace c3d
