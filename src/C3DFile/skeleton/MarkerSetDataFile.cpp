// The data file's side of its marker sets and skeletons: the texts and the descriptor reader
// that TMarkerSetFiles works with.
#include "C3DFile/DataFile.h"
#include "C3DFile/skeleton/MarkerSet.h"

static_assert(TDataFile::kStructureTextSize == TMarkerSetFiles::kStructureTextSize,
              "the data file's structure text is the buffer marker sets fill");

TMarkerSetFiles TDataFile::MarkerSetFiles() {
  TMarkerSetFiles files(*this, structureText, markerSetPath, formatText, autoLabel);
  files.readDescriptorExtras = [this](bool readScripts) {
    return ReadDfnExtras(path, true, true, readScripts);
  };
  return files;
}

bool TDataFile::ReadMkrFile(const char* file, const char* section, TStructure* structure) {
  return MarkerSetFiles().ReadMkrFile(file, section, structure);
}

bool TDataFile::ReadVskFile(const char* file, TStructure* structure) {
  return MarkerSetFiles().ReadVskFile(file, structure);
}

const char* TDataFile::WriteMkrFile(const char* file, bool version1) {
  return MarkerSetFiles().WriteMkrFile(file, version1);
}
