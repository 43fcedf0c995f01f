// The type-9 entry of the data file: a track plus its analog data and force plates, each read
// by its own reader.
#include "C3DFile/DataFile.h"
#include "platform/Paths.h"
#include "platform/TextCase.h"

bool TDataFile::ReadTrackFile(const char* path) {
  if (!path) return false;
  // Clear here as well as in ReadAnc: a binary analog block does not go through ReadAnc, and the
  // flag of an earlier read must not decide this trial's force factor.
  board16Bit = false;
  const platform::PathParts parts = platform::SplitPath(path);
  bool read = false;
  if (platform::EqualNoCase(parts.extension, ".TRB")) {
    read = ReadTrb(path);
    if (read && !ReadBinaryAnalog(path)) ReadAnc(path);
  } else if (platform::EqualNoCase(parts.extension, ".TRC")) {
    read = ReadTrc(path);
    if (read) ReadAnc(path);
  }
  if (read && analog && GetChannelCount() >= 6) {
    // Side files are looked up by path in the track's folder; the working directory stays.
    const std::string cal = platform::FindFirstMatching(parts.folder, "*.cal");
    if (!cal.empty()) {
      ReadCalFile(cal.c_str());
    } else {
      ScalePlateChannels();
    }
  }
  if (points) {
    firstFrame = 0;
    lastFrame = points->GetCols() - 1;
  }
  return read;
}
