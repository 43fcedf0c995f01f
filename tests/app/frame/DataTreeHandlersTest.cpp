// The data tree's selection shows the page of what was selected and selects its markers in the
// canvas; no tree label is edited in place; the marker-set choice and the refresh command.
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/menu.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "DataPanesSupport.h"
#include "app/frame/CommandIds.h"
#include "shape/StickStructure.h"

namespace apptest {
namespace {

class DataTreeHandlers : public DataPanes {
 protected:
  // A selected canvas of the five markers P0..P4, the angle A5, channels C1 to C3, a plate, two
  // subjects, an event and the display links 1-2 and 3-4-5, with the tree built.
  myGLCanvas* Open() {
    path = WriteTrial("walk.c3d", {"P0", "P1", "P2", "P3", "P4", "A5"}, 9);
    myGLCanvas* canvas = AddCanvas(path);
    TDataFile* trial = Trial(canvas);
    trial->AddAngle("A5", "deg", "knee");
    trial->subjectsUsed = 2;
    delete trial->subjectNames;
    trial->subjectNames = new TLabelList;
    trial->subjectNames->Add(TLabelItem(1, "Ann"));
    trial->subjectNames->Add(TLabelItem(2, "Bob"));
    const int channels[6] = {4, 5, 6, 7, 8, 9};
    const double corners[12] = {0, 0, 0, 500, 0, 0, 500, 400, 0, 0, 400, 0};
    EXPECT_TRUE(trial->AddPlate(2, channels, corners, nullptr));
    EXPECT_TRUE(trial->AddEvent(7, "Heel"));
    Motion(canvas)->Rebuild(false);
    Motion(canvas)->AppendLinks(Ints({0, 1}), true);
    Motion(canvas)->AppendLinks(Ints({2, 3, 4}), true);
    Rebuild(canvas);
    return canvas;
  }
  // The first item below the main trial's root whose data has that type and index.
  wxDataViewItem Find(int type, int index, const wxDataViewItem& under = wxDataViewItem()) {
    for (int i = 0; i < Tree()->GetChildCount(under); ++i) {
      const wxDataViewItem child = Tree()->GetNthChild(under, i);
      const My3DItemData* data = Data(child);
      if (data && data->type == type && data->index == index) return child;
      const wxDataViewItem found = Find(type, index, child);
      if (found.IsOk()) return found;
    }
    return wxDataViewItem();
  }
  // The items selected in the tree, then the selection event the tree sends.
  void Select(const std::vector<wxDataViewItem>& items) {
    wxDataViewItemArray selection;
    for (const wxDataViewItem& item : items) {
      ASSERT_TRUE(item.IsOk());
      selection.Add(item);
    }
    Tree()->SetSelections(selection);
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, Tree(),
                          items.empty() ? wxDataViewItem() : items.front());
    event.SetId(kIdDataTree);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  std::vector<int> CanvasMarkers(myGLCanvas* canvas) {
    wxArrayInt markers, orders;
    canvas->GetSelectedMarkers(markers, orders, false, nullptr);
    return std::vector<int>(markers.begin(), markers.end());
  }
  std::string path;
};

TEST_F(DataTreeHandlers, MarkersAreSelectedInTheCanvasAndShowTheirDrawingPage) {
  myGLCanvas* canvas = Open();
  canvas->SelectMarker(5, false, false, wxString());
  Select({Find(0, 3), Find(0, 1), Find(0, 2)});
  EXPECT_EQ(CanvasMarkers(canvas), (std::vector<int>{1, 2, 3}));  // the old one replaced
  EXPECT_EQ(Label("Marker_drawing"), "Marker Drawing parameters (All)");

  Select({Find(0, 2)});
  EXPECT_EQ(CanvasMarkers(canvas), (std::vector<int>{2}));
  EXPECT_EQ(Value("marker_name"), "P2");
  EXPECT_TRUE(Has("First_frame"));

  // A link and a marker: the marker's page is built last.
  Select({Find(3, 1), Find(0, 4)});
  EXPECT_FALSE(Has("Link_params"));
  EXPECT_EQ(Value("marker_name"), "P4");
}

TEST_F(DataTreeHandlers, EachKindOfItemShowsItsPage) {
  myGLCanvas* canvas = Open();
  Select({Find(2, 1), Find(2, 2)});  // analog channels: the first one's page
  EXPECT_EQ(Value("channel_name"), "C2");
  Select({Find(1, 4)});  // a plate's channel
  EXPECT_EQ(Value("channel_name"), "C5");
  Select({Find(6, 5)});  // a computed angle
  EXPECT_EQ(Label("Value_name"), "Data Name");
  EXPECT_EQ(Value("marker_name"), "A5");
  // A point page wins over a channel page whatever the order.
  Select({Find(6, 5), Find(0, 1)});
  EXPECT_EQ(Value("marker_name"), "P1");
  EXPECT_TRUE(Has("First_frame"));

  Select({Find(12, 0)});
  EXPECT_EQ(Label("force_params"), "Force plate #1 parameters");
  Select({Find(3, 1)});
  EXPECT_EQ(Value("link_str"), "3-4-5");
  Select({Find(13, 0)});
  EXPECT_EQ(Value("event_name"), "Heel");
  EXPECT_EQ(canvas->GetCurrentFrame(), 7);

  // A subject item shows nothing: the page stays.
  Select({Find(11, 0)});
  EXPECT_EQ(Value("event_name"), "Heel");
  EXPECT_EQ(CanvasMarkers(canvas), (std::vector<int>{1}));
}

// No label of the data, model, Zelt function and the two library trees is edited in place.
TEST_F(DataTreeHandlers, LabelEditingIsRefused) {
  for (int id : {1210, 1211, 1220, 1230, 1232}) {
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_START_EDITING, Tree(), wxDataViewItem());
    event.SetId(id);
    frame->GetEventHandler()->ProcessEvent(event);
    EXPECT_FALSE(event.IsAllowed()) << id;
  }
}

TEST_F(DataTreeHandlers, MarkerSetChoiceLoadsAnotherSetOnly) {
  myGLCanvas* canvas = Open();
  for (const char* name : {"walk.mkr", "other.mkr", "gone.mkr"})
    wxFFile(scratch + "/data/" + name, "w");
  owned_text::ReplaceText(Trial(canvas)->markerSetPath, (scratch + "/data/walk.mkr").c_str());
  Rebuild(canvas);
  wxChoice* choice = frame->m_markerSetChoice;
  auto choose = [&](const char* name) {
    ASSERT_NE(choice->FindString(name), wxNOT_FOUND) << name;
    choice->SetStringSelection(name);
    wxCommandEvent event(wxEVT_CHOICE, kIdMarkerSetChoice);
    event.SetEventObject(choice);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  std::ostringstream out;
  std::streambuf* kept = std::cout.rdbuf(out.rdbuf());
  struct Restore {
    std::streambuf* buffer;
    ~Restore() { std::cout.rdbuf(buffer); }
  } restore{kept};

  // The set in use: nothing is reloaded, the links stay.
  const wxStructure* links = Motion(canvas)->structure;
  ASSERT_TRUE(links);
  choose("walk.mkr");
  EXPECT_EQ(Motion(canvas)->structure, links);
  EXPECT_EQ(Motion(canvas)->structure->GetSegmentCount(), 2);

  // A set that cannot be read any more: reported, nothing changed.
  std::filesystem::remove(scratch + "/data/gone.mkr");
  choose("gone.mkr");
  EXPECT_EQ(out.str(), "Unable to load " + scratch + "/data/gone.mkr\n");
  EXPECT_EQ(Motion(canvas)->structure, links);

  // Another set is read beside the trial (this empty one leaves no links) and the panes follow.
  Tree()->AppendItem(wxDataViewItem(), "stale");
  choose("other.mkr");
  EXPECT_EQ(Motion(canvas)->structure, nullptr);
  EXPECT_EQ(Children().back(), "walk");  // the tree was built again for the canvas
}

TEST_F(DataTreeHandlers, RefreshCommandRebuildsTheShownCanvas) {
  Open();
  Tree()->AppendItem(wxDataViewItem(), "stale");
  wxCommandEvent refresh(wxEVT_MENU, kIdRefreshDataTree);
  frame->GetEventHandler()->ProcessEvent(refresh);
  EXPECT_EQ(Children(), (std::vector<std::string>{"walk"}));

  // Without a current canvas nothing happens.
  book->DeleteAllPages();
  Tree()->AppendItem(wxDataViewItem(), "kept");
  frame->GetEventHandler()->ProcessEvent(refresh);
  EXPECT_EQ(Children().back(), "kept");
}

// With a mesh as the current canvas's main object no page is built and no marker selected,
// but the menus still follow.
TEST_F(DataTreeHandlers, AMeshCanvasShowsNoPage) {
  myGLCanvas* canvas = Open();
  Select({Find(13, 0)});
  const std::string mesh = scratch + "/box.obj";
  wxFFile(mesh, "w").Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  auto* meshCanvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(160, 120));
  meshCanvas->SetMainFrame(frame);
  ASSERT_TRUE(meshCanvas->LoadShapeAndMotion(mesh, 0));
  // Selected without the page change, which would rebuild the panes for the mesh.
  book->AddPage(meshCanvas, "box", false);
  book->ChangeSelection(book->GetPageIndex(meshCanvas));
  frame->m_menuBar->Enable(kIdAddMovie, true);  // no movie goes with a mesh
  Select({Find(0, 2), Find(12, 0)});
  EXPECT_EQ(Value("event_name"), "Heel");
  EXPECT_TRUE(CanvasMarkers(canvas).empty());
  EXPECT_FALSE(frame->m_menuBar->IsEnabled(kIdAddMovie));
}

// The published trial with its plates: the page shows the trial's corners, and an edit of one
// reaches the trial.
TEST_F(DataTreeHandlers, PublishedTrialPlatePage) {
  const std::filesystem::path sample =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample10" / "TYPE-2.C3D";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no sample data";
  myGLCanvas* canvas = AddCanvas(sample.string());
  Rebuild(canvas);
  TDataFile* trial = Trial(canvas);
  ASSERT_GE(trial->GetPlateCount(), 1);
  float corners[12];
  ASSERT_TRUE(trial->GetPlateCorners(0, corners));
  Select({Find(12, 0)});
  EXPECT_EQ(Label("force_params"), "Force plate #1 parameters");
  for (int i = 0; i < 12; ++i) {
    const std::string name =
        wxString::Format("corner_position_%c %d", "xyz"[i % 3], i / 3).utf8_string();
    double shown = 0;
    ASSERT_TRUE(Grid()->GetPropertyByName(name)->GetValue().Convert(&shown)) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(shown), corners[i]) << name;
  }
  Edit("corner_position_z 2", wxVariant(12.25));
  ASSERT_TRUE(Trial(canvas)->GetPlateCorners(0, corners));
  EXPECT_FLOAT_EQ(corners[8], 12.25f);
}

}  // namespace
}  // namespace apptest
