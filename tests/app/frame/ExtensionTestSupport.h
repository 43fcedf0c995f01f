// What the frame's extension tests share: test libraries copied into extension folders, files
// that are no library, the lines of the log, whether a tree node shows one of its tree's
// pictures, and a watcher that the frame's own JavaScript test extension calls while it loads.
#pragma once

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dataview.h>
#include <wx/icon.h>
#include <wx/imaglist.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// Copies the library file from to path, its folders made as needed.
inline void CopyLibrary(const std::filesystem::path& from, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
}

inline void WriteText(const std::filesystem::path& path, const char* text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether icon shows picture index of the tree's image list.
inline bool ShowsPicture(wxDataViewTreeCtrl* tree, const wxIcon& icon, int index) {
  if (!icon.IsOk()) return false;
  const wxImage shown = wxBitmap(icon).ConvertToImage();
  const wxImage picture = tree->GetImageList()->GetBitmap(index).ConvertToImage();
  return shown.GetSize() == picture.GetSize() &&
         std::equal(shown.GetData(), shown.GetData() + 3 * shown.GetWidth() * shown.GetHeight(),
                    picture.GetData());
}

// The texts of the sources the C library tree shows under "C-Sources".
inline std::vector<std::string> ShownCSources(wxDataViewTreeCtrl* tree) {
  wxDataViewItemArray top, groups, sources;
  std::vector<std::string> texts;
  if (!tree->GetStore()->GetChildren(wxDataViewItem(), top)) return texts;
  tree->GetStore()->GetChildren(top[0], groups);
  tree->GetStore()->GetChildren(groups[0], sources);
  for (const wxDataViewItem& item : sources) texts.push_back(tree->GetItemText(item).utf8_string());
  return texts;
}

// Called whenever the library built from ext/jsext_frame.c is asked how many functions it has,
// which the frame does while it loads the library.
inline std::function<void()>& JSExtensionLoadingWatcher() {
  static std::function<void()> watcher;
  return watcher;
}

}  // namespace apptest
