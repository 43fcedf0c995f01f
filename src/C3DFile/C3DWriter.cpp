// TC3DData::WriteC3D: a trial as a C3D file in the Intel convention with float samples.
//
// The parameter section is built in memory first, so the position of the data section is
// known before anything is written, and the file is written once, front to back, through a
// temporary file that replaces the target only when every write succeeded.
#include "C3DFile/C3DWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "C3DFile/C3DFrames.h"
#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"
#include "platform/Numbers.h"
#include "platform/TextCase.h"

bool TC3DData::WriteC3D(const char* path, const char* company, const char* software,
                        const int* version, bool writeAllGroups) {
  c3d::C3DTrialWriter writer(*this);
  return writer.Write(path, company, software, version, writeAllGroups);
}

namespace c3d {

namespace {
constexpr size_t kFrameBufferBytes = 1 << 20;
// Residuals are written in sixteenths unless the trial holds larger ones.
constexpr double kResidualStep = 0.0625;
// The steps of a residual byte that every reader takes for a measured point: some take a byte
// of 128 or more for one not measured.
constexpr int kSignedResidualSteps = 127;

void SetError(TC3DData& t, const std::string& text) {
  platform::CopyBounded(t.errorText, sizeof t.errorText, text.c_str());
}
}  // namespace

bool C3DTrialWriter::Write(const char* path, const char* company, const char* software,
                           const int* version, bool writeAllGroups) {
  TC3DData& t = t_;
  // An earlier note (the load's, say) is never this save's reason.
  t.errorText[0] = 0;
  if (!path) {
    SetError(t, "Unable to save the trial: no file name was given");
    return false;
  }
  if (!t.points) t.pointRate = 10.0f;
  delete t.writtenGroups;
  t.writtenGroups = new TLabelList;
  if (t.points && t.dimension < 3) {
    SetError(t, platform::SaveRefusal(path, "a point needs at least 3 coordinates"));
    return false;
  }
  P_ = t.points ? t.points->GetRows() / t.dimension : 0;
  R_ = t.GetAnalogRatio();
  if (!(R_ > 0) || !std::isfinite(R_)) {
    SetError(t, platform::SaveRefusal(path, "the frame rate (" +
                                                platform::FormatC("%g", double(t.pointRate)) +
                                                " Hz) and the analog rate (" +
                                                platform::FormatC("%g", double(t.analogRate)) +
                                                " Hz) give no count of analog samples per frame"));
    return false;
  }
  C_ = t.analog ? t.analog->GetRows() : 0;
  if (C_ > 0) {
    M_ = t.points ? std::max(1, int(std::floor(R_ + 0.5f))) : int(R_);
  }
  if (t.points) {
    N_ = t.points->GetCols();
  } else if (t.analog) {
    N_ = int(float(t.analog->GetCols()) / R_);
  }
  if (N_ <= 0) {
    SetError(t, platform::SaveRefusal(path, "the trial holds no frames"));
    return false;
  }
  // A file without points is read with one point at the origin; it goes back without it.
  if (HoldsOnlyTheStandInPoint()) P_ = 0;
  SplitHeaderEvents();
  // The header holds these counts in 16 bits.
  if (P_ > 0xFFFF || (long long)C_ * M_ > 0xFFFF) {
    SetError(t, platform::SaveRefusal(path,
                                      "too many points or analog values per frame for a C3D file"));
    return false;
  }

  // The frame numbers of a trial read from a C3D file are kept: its events are timed from them.
  // The trial's firstFrame and lastFrame are the play range of the view that shows it, which a
  // save leaves as it is (every undo snapshot is a save), and so are its own frame numbers.
  firstFrame_ = t.fileFirstFrame >= 0 && t.fileFirstFrame <= 0x7FFFFFFF - N_ ? t.fileFirstFrame : 1;
  t.processor = kIntel;
  // The residuals keep the unit of the file they were read from, so that they come back as
  // read, each residual byte of that file (up to 255 steps) as it was; a trial of another
  // origin is written in sixteenths, its bytes kept below 128.
  const bool fileStep = t.residualScale > 0 && std::isfinite(t.residualScale);
  residualStep_ = fileStep ? t.residualScale : kResidualStep;
  residualSteps_ = fileStep ? 255 : kSignedResidualSteps;

  C3DHeader header;
  header.parameterBlock = 2;
  header.pointCount = P_;
  header.analogPerFrame = C_ * M_;
  // The header holds 16-bit frame numbers: the TRIAL group carries the full range.
  header.firstFrame = std::min(firstFrame_, 0xFFFF);
  header.lastFrame = std::min(LastFileFrame(), 0xFFFF);
  header.maxGap = 10;
  header.samplesPerFrame = M_;
  header.frameRate = t.pointRate;
  // The label and range section itself is not kept: where the key says the file had one, the
  // copy says it has none rather than point at a block that now holds parameters or frames.
  // Any other value of those words is kept as read.
  const bool labelRangeSection = t.labelRangeKey == 12345;
  header.labelRangeKey = labelRangeSection ? 0 : t.labelRangeKey;
  header.labelRangeBlock = labelRangeSection ? 0 : t.labelRangeBlock;
  header.eventKey = 12345;
  header.eventCount = int(headerEvents_.size());
  for (size_t k = 0; k < headerEvents_.size(); ++k) {
    const EventOut& e = headerEvents_[k];
    header.eventTimes[k] = float(Seconds(e, true));
    header.eventFlags[k] = uint8_t(e.flag);
    memcpy(header.eventLabels[k], e.label.c_str(), strnlen(e.label.c_str(), 4));
  }

  BuildSection(company, software, version, writeAllGroups, false);
  // A record holds its group's number in one signed byte: past 127 groups the numbers of the
  // later ones would turn into those of parameters, and the copy would not read.
  if (groupNumber_ > kMaxGroupNumber) {
    SetError(t, platform::SaveRefusal(path, "too many parameter groups for a C3D file (at most " +
                                                std::to_string(kMaxGroupNumber) + ")"));
    return false;
  }
  records_.PadToBlock();

  int sectionBlocks = int(records_.Bytes().size() / kBlockSize);
  // A byte (signed, as readers take it) holds the data start of a section of 125 blocks at
  // most: past them the parameter goes out in 16 bits, and the section is built again.
  if (dataStartByte_ && 2 + sectionBlocks > 127) {
    BuildSection(company, software, version, writeAllGroups, true);
    records_.PadToBlock();
    sectionBlocks = int(records_.Bytes().size() / kBlockSize);
  }
  const int dataStart = 2 + sectionBlocks;
  if (dataStart > 0x7FFF) {
    SetError(t, platform::SaveRefusal(path, "the parameter section is too large for a C3D file"));
    return false;
  }
  // The preamble counts at most 255 blocks; readers find the data through DATA_START.
  records_.SetBlockCount(std::min(sectionBlocks, 255));
  if (dataStartByte_)
    records_.PatchU8(dataStartAt_, uint8_t(dataStart));
  else
    records_.PatchU16(dataStartAt_, uint16_t(dataStart));
  header.dataStart = dataStart;

  // Residuals are written in the step chosen above while the frames go out; a trial that
  // holds a larger one is written again with a step that reaches it (the header scale and
  // POINT:SCALE are the only other bytes that change), which spares the common trial a pass
  // over its points.
  bool rescaled = false;
  for (;;) {
    platform::SafeFileWriter out;
    if (!out.Open(path)) {
      SetError(t, out.Error());
      return false;
    }
    header.scale = float(-residualStep_);
    uint8_t scale[4];
    EncodeF32(scale, header.scale);
    records_.PatchU16(scaleAt_, uint16_t(scale[0] | scale[1] << 8));
    records_.PatchU16(scaleAt_ + 2, uint16_t(scale[2] | scale[3] << 8));
    uint8_t block[kBlockSize];
    header.Encode(block);
    out.Write(block, kBlockSize);
    out.Write(records_.Bytes().data(), records_.Bytes().size());
    largestResidual_ = 0.0;
    WriteFrames(out);
    // A residual rounds to the nearest step: half a step beyond the last is the most one may
    // lose.
    if (largestResidual_ > (residualSteps_ + 0.5) * residualStep_ && !rescaled) {
      out.Discard();
      // 127 steps reach the largest residual.
      residualStep_ = double(float(largestResidual_ / kSignedResidualSteps));
      residualSteps_ = kSignedResidualSteps;
      rescaled = true;
      continue;
    }
    if (!out.Commit()) {
      SetError(t, out.Error());
      return false;
    }
    return true;
  }
}

void C3DTrialWriter::BuildSection(const char* company, const char* software,
                                  const int* version, bool writeAllGroups, bool dataStartWord) {
  TC3DData& t = t_;
  records_ = C3DRecordWriter();
  delete t.writtenGroups;
  t.writtenGroups = new TLabelList;
  storedWritten_.clear();
  dataStartByte_ = !dataStartWord;  // as read, where the file read had a byte
  groupNumber_ = 0;
  // Every group and parameter of the file read keeps its description and lock flag.
  records_.SetKept([this](int group, const std::string& name, C3DRecordWriter::Kept& out) {
    const TC3DGroup* stored = groupStored_;
    const TC3DParam* p = stored && group != 0 ? stored->FindParam(name.c_str()) : nullptr;
    if (!stored || (group != 0 && !p)) return false;
    const char* text = p ? p->description : stored->description;
    out.description = text ? text : "";
    out.locked = p ? p->locked : stored->locked;
    return true;
  });
  WritePointGroup(writeAllGroups);
  WriteAnalogGroup(writeAllGroups);
  WriteForcePlatformGroup(writeAllGroups);
  WriteManufacturerGroup(company, software, version);
  WriteStoredGroup("SUBJECTS");
  WriteStoredGroup("SUBJECT");
  WriteDfnGroup();
  WriteTrialGroup(writeAllGroups);
  WriteEventGroups(writeAllGroups);
  if (writeAllGroups) WriteOtherGroups();
  t.writerGroupId = groupNumber_;
}

void C3DTrialWriter::SplitHeaderEvents() {
  headerEvents_.clear();
  movedEvents_.clear();
  const TC3DData& t = t_;
  std::vector<std::string> outsideLabels;  // the labels whose outside events are written
  for (int i = 0; t.events && i < t.events->count; ++i) {
    const TLabelItem* e = t.events->items[i];
    std::vector<EventOut> out;
    if (e->id >= 0) {
      out.push_back({e, e->GetName(), std::nan(""), e->genericFlag});
    } else if (e->id == -1) {
      // A crop may leave two such events of one label: its outside events go out once.
      std::string key = e->GetName();
      for (char& c : key) c = char(tolower(static_cast<unsigned char>(c)));
      if (std::find(outsideLabels.begin(), outsideLabels.end(), key) != outsideLabels.end())
        continue;
      outsideLabels.push_back(key);
      for (const TC3DData::OutsideEvent& o : t.outsideEvents)
        if (platform::EqualNoCase(o.label.c_str(), e->GetName()))
          out.push_back({e, o.label, double(o.seconds), o.flag});
    }
    for (EventOut& o : out) {
      if (o.label.size() <= 4)
        headerEvents_.push_back(std::move(o));
      else
        movedEvents_.push_back(std::move(o));
    }
  }
  // The header's table holds 18 events: a longer list goes to the EVENT group whole.
  if (headerEvents_.size() > size_t(kMaxHeaderEvents)) {
    movedEvents_.insert(movedEvents_.begin(), headerEvents_.begin(), headerEvents_.end());
    headerEvents_.clear();
  }
}

bool C3DTrialWriter::HoldsOnlyTheStandInPoint() const {
  if (P_ != 1 || !t_.points) return false;
  if (!t_.standInPoint) {
    // A file of an earlier save, read before the trial knew its stand-in point.
    TC3DGroup* stored = t_.FindGroup("POINT");
    const TC3DParam* used = stored ? stored->FindParam("USED") : nullptr;
    if (!used || used->type != 2 || !used->int16Data || used->elementCount < 1 ||
        used->int16Data[0] != 0)
      return false;
  }
  const double* v = t_.points->GetData();
  const long long n = (long long)t_.points->GetRows() * t_.points->GetCols();
  for (long long i = 0; i < n; ++i)
    if (v[i] != 0.0) return false;
  return true;
}

bool C3DTrialWriter::WriteFrames(platform::SafeFileWriter& out) {
  TC3DData& t = t_;
  const int dim = t.dimension;
  const size_t pointBytes = size_t(P_) * 16;
  const size_t frameBytes = pointBytes + size_t(C_) * size_t(M_) * 4;
  if (frameBytes == 0) return true;
  const size_t perBuffer = std::max<size_t>(1, kFrameBufferBytes / frameBytes);
  std::vector<uint8_t> buffer(perBuffer * frameBytes);
  const double* points = t.points ? t.points->GetData() : nullptr;
  const int pointRows = t.points ? t.points->GetRows() : 0;
  const double* analog = t.analog ? t.analog->GetData() : nullptr;
  const long long analogCols = t.analog ? t.analog->GetCols() : 0;
  double largest = 0.0;
  for (int f0 = 0; f0 < N_; f0 += int(perBuffer)) {
    const int n = int(std::min<size_t>(perBuffer, size_t(N_ - f0)));
    uint8_t* o = buffer.data();
    for (int f = f0; f < f0 + n; ++f) {
      if (points) {
        const double* col = points + size_t(f) * size_t(pointRows);
        for (int p = 0; p < P_; ++p, o += 16) {
          const double* v = col + size_t(p) * size_t(dim);
          EncodeF32(o, float(v[0]));
          EncodeF32(o + 4, float(v[1]));
          EncodeF32(o + 8, float(v[2]));
          const double residual = dim >= 4 ? v[3] : 0.0;
          if (residual > largest && residual < 1e30) largest = residual;
          EncodeF32(o + 12, EncodeResidualWord(dim, residual, dim >= 5 ? v[4] : 0.0, residualStep_,
                                               residualSteps_));
        }
      }
      const long long s0 = (long long)std::floor(double(f) * R_ + 0.5);
      for (int s = 0; s < M_; ++s) {
        const long long col = s0 + s;
        const double* src =
            analog && col < analogCols ? analog + size_t(col) * size_t(C_) : nullptr;
        for (int c = 0; c < C_; ++c, o += 4) EncodeF32(o, src ? float(src[c]) : 0.0f);
      }
    }
    if (!out.Write(buffer.data(), size_t(n) * frameBytes)) return false;
  }
  largestResidual_ = largest;
  return true;
}

}  // namespace c3d
