// Canvas pages of trials written by the test and changed in memory after loading (computed
// points, subjects, plates, events), the data tree read back by item texts and item data, and
// the data grid edited as the user would.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/imaglist.h>
#include <wx/propgrid/propgrid.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PropertyEditTable.h"
#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {

// An array of the given integers (indexes of points, channels or links).
inline wxArrayInt Ints(std::initializer_list<int> values) {
  wxArrayInt array;
  for (int v : values) array.Add(v);
  return array;
}

class DataPanes : public FrameWithBookTest {
 protected:
  // A trial of the points (P0, P1, ... by default) and channels labelled C1, C2, ..., written
  // as folder/name; the path.
  std::string WriteTrial(const std::string& name, std::vector<std::string> labels = {},
                         int channels = 0, int frames = 50, float rate = 100,
                         const std::string& folder = "data") {
    if (labels.empty())
      for (int p = 0; p < 5; ++p) labels.push_back("P" + std::to_string(p));
    const int markers = static_cast<int>(labels.size());
    TDataFile trial(markers, frames, rate, channels, 2, 3);
    for (int p = 0; p < markers; ++p) {
      trial.SetPointInfo(labels[p].c_str(), p, "mm", ("point " + labels[p]).c_str());
      for (int f = 0; f < frames; ++f)
        for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, 100.0 * (p + 1) + f + d);
    }
    for (int c = 0; c < channels; ++c) {
      const std::string label = "C" + std::to_string(c + 1);
      trial.SetChannelInfo(label.c_str(), c, "V", ("channel " + label).c_str());
    }
    std::filesystem::create_directories(scratch + "/" + folder);
    const std::string path = scratch + "/" + folder + "/" + name;
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    return path;
  }

  // A view of the file as a new selected page, bound to the frame.
  myGLCanvas* AddCanvas(const std::string& path) { return AddBoundCanvas(path); }
  static shapeC3D* Motion(myGLCanvas* canvas) { return MyFrame::GetMotion(canvas); }
  static TDataFile* Trial(myGLCanvas* canvas) { return Motion(canvas)->data; }
  static shapeC3D* Added(myGLCanvas* canvas, int index) {
    return dynamic_cast<shapeC3D*>(canvas->GetShape(index));
  }

  // The tree rebuilt for the canvas.
  void Rebuild(myGLCanvas* canvas, int select = -1) {
    frame->m_treeCanvas = nullptr;
    frame->UpdateDataTree(canvas, select);
  }

  // ---- The data tree ----
  wxDataViewTreeCtrl* Tree() { return frame->m_dataTree; }
  std::string Text(const wxDataViewItem& item) { return Tree()->GetItemText(item).utf8_string(); }
  std::vector<std::string> Children(const wxDataViewItem& parent = wxDataViewItem()) {
    std::vector<std::string> texts;
    for (int i = 0; i < Tree()->GetChildCount(parent); ++i)
      texts.push_back(Text(Tree()->GetNthChild(parent, i)));
    return texts;
  }
  // The child of parent with that text; a failure and an invalid item when there is none.
  wxDataViewItem Child(const wxDataViewItem& parent, const std::string& text) {
    for (int i = 0; i < Tree()->GetChildCount(parent); ++i)
      if (Text(Tree()->GetNthChild(parent, i)) == text) return Tree()->GetNthChild(parent, i);
    ADD_FAILURE() << "no item " << text;
    return wxDataViewItem();
  }
  // The item reached through the texts from the top.
  wxDataViewItem Path(const std::vector<std::string>& texts) {
    wxDataViewItem item;
    for (const std::string& text : texts)
      if (!(item = Child(item, text)).IsOk()) break;
    return item;
  }
  My3DItemData* Data(const wxDataViewItem& item) {
    return item.IsOk() ? dynamic_cast<My3DItemData*>(Tree()->GetItemData(item)) : nullptr;
  }
  // type, index, name, extra and file of an item's data as one text.
  std::string DataText(const wxDataViewItem& item) {
    const My3DItemData* data = Data(item);
    if (!data) return "<none>";
    return wxString::Format("%d %d %s|%s|%s", data->type, data->index, data->name, data->extra,
                            data->fileName)
        .utf8_string();
  }
  // Which picture of the tree's image list the item shows (-1: none), by its pixels.
  int Picture(const wxDataViewItem& item) {
    const wxIcon icon = Tree()->GetItemIcon(item);
    if (!icon.IsOk()) return -1;
    wxBitmap shown;
    shown.CopyFromIcon(icon);
    const wxImage image = shown.ConvertToImage();
    wxImageList* list = Tree()->GetImageList();
    for (int i = 0; i < list->GetImageCount(); ++i) {
      const wxImage candidate = list->GetBitmap(i).ConvertToImage();
      if (candidate.GetSize() == image.GetSize() &&
          memcmp(candidate.GetData(), image.GetData(), 3 * image.GetWidth() * image.GetHeight()) ==
              0)
        return i;
    }
    return -2;  // a picture not of the list
  }
  std::vector<std::string> SelectedData() {
    wxDataViewItemArray selection;
    Tree()->GetSelections(selection);
    std::vector<std::string> texts;
    for (const wxDataViewItem& item : selection) texts.push_back(DataText(item));
    return texts;
  }

  // ---- The data grid ----
  wxPropertyGrid* Grid() { return frame->m_dataGrid; }
  // The names of the grid's categories, in order.
  std::vector<std::string> Categories() { return CategoryNames(Grid()); }
  std::string Label(const char* name) {
    wxPGProperty* property = Grid()->GetPropertyByName(name);
    return property ? property->GetLabel().utf8_string() : "<missing>";
  }
  std::string Value(const char* name) {
    wxPGProperty* property = Grid()->GetPropertyByName(name);
    return property ? property->GetValueAsString().utf8_string() : "<missing>";
  }
  bool Has(const char* name) { return Grid()->GetPropertyByName(name) != nullptr; }
  // An edit as the user makes it: validated, stored and announced to the frame.
  void Edit(const char* name, const wxVariant& value) {
    ASSERT_TRUE(Has(name)) << name;
    Grid()->ChangePropertyValue(name, value);
  }
};

}  // namespace apptest
