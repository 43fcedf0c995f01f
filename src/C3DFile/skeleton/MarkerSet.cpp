// What the marker-set and skeleton readers share: text lines, point lookup, the stored texts
// and the reordering of the trial's points.
#include "C3DFile/skeleton/MarkerSet.h"
#include "C3DFile/OwnedText.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>

#include "platform/Paths.h"
#include "platform/TextCase.h"

// structureText is a buffer of the caller's, and SetStructureText may fill it up to
// kStructureTextSize characters, terminator included.
TMarkerSetFiles::TMarkerSetFiles(TC3DData& trial_, char* structureText_, char*& markerSetPath_,
                                 char*& formatText_, bool autoLabel_)
    : trial(trial_),
      structureText(structureText_),
      markerSetPath(markerSetPath_),
      formatText(formatText_),
      autoLabel(autoLabel_) {}

// Tests by opening for reading, so a file that exists but cannot be opened counts as absent.
bool TMarkerSetFiles::FileExists(const char* path) {
  if (!path) return false;
  std::ifstream in(path);
  return in.is_open();
}

// Trims in place every character up to code 32, tabs and a trailing carriage return included. The
// unsigned casts keep bytes above 127, negative where char is signed, from passing as blanks.
void TMarkerSetFiles::TrimBlanks(char* text) {
  if (!text) return;
  size_t end = strlen(text);
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  size_t start = 0;
  while (start < end && static_cast<unsigned char>(text[start]) <= 32) ++start;
  // Source and target overlap, which memmove allows and memcpy does not. For an all-blank text
  // start and end are both 0 and the result is empty.
  memmove(text, text + start, end - start);
  text[end - start] = 0;
}

// out must have room for kLineSize characters. Blank lines are skipped, and false means that no
// further line is available.
bool TMarkerSetFiles::ReadNonBlankLine(std::istream& in, char* out) {
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() >= size_t(kLineSize)) {
      // A line this long is not a marker-set line: reading ends here for good.
      in.setstate(std::ios::failbit);
      return false;
    }
    // The size test above leaves room for the terminator that the + 1 copies.
    memcpy(out, line.c_str(), line.size() + 1);
    TrimBlanks(out);
    if (out[0]) return true;
  }
  return false;
}

int TMarkerSetFiles::FindPoint(const char* label) {
  if (!label || !trial.pointLabels) return -1;
  // TrimBlanks edits its argument, so it works on a local copy and the caller's label stays as it
  // is.
  char text[80];
  platform::CopyBounded(text, sizeof text, label);
  TrimBlanks(text);
  return TC3DData::FindLabel(text, trial.pointLabels);
}

std::string TMarkerSetFiles::PointLabel(int point) {
  char text[TC3DData::kTextSize];
  trial.GetPointLabel(text, point);
  return text;
}

void TMarkerSetFiles::SetErrorText(const char* text) {
  platform::CopyBounded(trial.errorText, sizeof trial.errorText, text);
}

void TMarkerSetFiles::SetStructureText(const std::string& text) {
  std::string kept = text;
  if (kept.size() > size_t(kStructureTextSize - 1)) {
    // Cuts at the last comma that leaves at most kStructureTextSize - 1 characters, so no link is
    // split; a text without such a comma is dropped whole.
    const size_t cut = kept.rfind(',', kStructureTextSize - 1);
    kept = cut == std::string::npos ? std::string() : kept.substr(0, cut);
  }
  memcpy(structureText, kept.c_str(), kept.size() + 1);
}

void TMarkerSetFiles::SetMarkerSetPath(const std::string& path) {
  owned_text::ReplaceText(markerSetPath, path);
}

std::string TMarkerSetFiles::TrialFolder() const {
  return trial.path ? platform::SplitPath(trial.path).folder : std::string();
}

namespace {

// A per-point list (units, descriptions) follows its points when it holds one entry each.
void ReorderList(TLabelList*& list, const std::vector<int>& order) {
  // A list of another length cannot be matched to the points by position and is left alone.
  if (!list || list->count != int(order.size())) return;
  TLabelList* moved = new TLabelList;
  for (size_t k = 0; k < order.size(); ++k) {
    // The entry is copied, as the old list is deleted below; its id then becomes the new 1-based
    // position.
    TLabelItem item = *list->items[order[k]];
    item.id = int(k) + 1;
    moved->Add(item);
  }
  delete list;
  list = moved;
}

}  // namespace

// order[k] is the present index of the point that moves to place k, and labels[k] is its new
// label. With order {2, 0, 1} the third point becomes the first.
void TMarkerSetFiles::Reorder(const std::vector<int>& order,
                              const std::vector<std::string>& labels) {
  const int count = trial.GetNumPoints();
  const int dimension = trial.dimension;
  // All checks come before the first change, so a refused call leaves the trial as it was.
  if (!trial.points || int(order.size()) != count || int(labels.size()) != count) return;
  for (int point : order)
    if (point < 0 || point >= count) return;
  TLabelList* newLabels = new TLabelList;
  for (int k = 0; k < count; ++k) {
    TLabelItem item(k + 1, labels[k].c_str());
    // A point moved under the label it bore keeps its label as its file wrote it.
    const TLabelItem* old = trial.pointLabels ? trial.pointLabels->GetItem(order[k]) : nullptr;
    if (old && strcmp(old->GetName(), item.GetName()) == 0)
      item.SetNameAsRead(old->GetNameAsRead());
    newLabels->Add(item);
  }
  // The old labels can go only now, since the loop above still looked up names in them.
  delete trial.pointLabels;
  trial.pointLabels = newLabels;
  ReorderList(trial.pointUnits, order);
  ReorderList(trial.pointDescriptions, order);

  const Matrix2D& old = *trial.points;
  // A separate matrix is filled because moving rows in place would overwrite points that are still
  // to be read. In three dimensions, order[0] = 2 copies rows 6 to 8 into rows 0 to 2.
  Matrix2D* moved = new Matrix2D(old.rows, old.cols);
  for (int frame = 0; frame < old.cols; ++frame)
    for (int k = 0; k < count; ++k)
      for (int d = 0; d < dimension; ++d)
        moved->Set(k * dimension + d, frame, float(old.Get(order[k] * dimension + d, frame)));
  delete trial.points;
  trial.points = moved;
}
