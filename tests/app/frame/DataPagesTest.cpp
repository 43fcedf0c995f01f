// The point, channel and event pages of the data grid, and what their edits do to the trial,
// the tree and the undo history.
#include <wx/ffile.h>

#include "DataPanesSupport.h"
#include "plot/page/MyPlotC3D.h"

namespace apptest {
namespace {

class DataPages : public DataPanes {
 protected:
  // The main trial of a canvas page selected in the book, with the tree built for it.
  myGLCanvas* Open(int channels = 0, int frames = 50) {
    path = WriteTrial("walk.c3d", {}, channels, frames);
    myGLCanvas* canvas = AddCanvas(path);
    Rebuild(canvas);
    return canvas;
  }
  std::string Event(shapeC3D* object, const char* name) {
    int context = -9, icon = -9;
    const int at = object->GetEventFrame(name, &context, &icon);
    return wxString::Format("%d %d %d", at, context, icon).utf8_string();
  }
  std::string path;
};

// Channels are numbered from 1 and shown read-only; computed points go under "Data Name".
TEST_F(DataPages, ChannelAndComputedPointPages) {
  myGLCanvas* canvas = Open(4);
  frame->ShowMarkerProperties(3, true, false, wxString());
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Channel_name"}));
  EXPECT_EQ(Label("Channel_name"), "Channel Name");
  EXPECT_EQ(Value("channel_name"), "C3");
  EXPECT_EQ(Value("channel_unit"), "V");
  EXPECT_EQ(Value("channel_description"), "channel C3");
  for (const char* name : {"channel_name", "channel_unit", "channel_description"})
    EXPECT_TRUE(Grid()->GetPropertyByName(name)->HasFlag(wxPG_PROP_READONLY)) << name;
  EXPECT_EQ(frame->m_dataPage.pointIndex, -1);

  // A channel number outside the trial: the page is cleared and stays empty.
  frame->ShowMarkerProperties(5, true, false, wxString());
  EXPECT_TRUE(Categories().empty());
  EXPECT_FALSE(Has("channel_name"));

  Trial(canvas)->AddAngle("P2", "deg", "knee angle");
  frame->ShowMarkerProperties(2, false, true, wxString());
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Value_name"}));
  EXPECT_EQ(Label("Value_name"), "Data Name");
  EXPECT_EQ(Value("marker_name"), "P2");
  EXPECT_EQ(Value("marker_unit"), "deg");
  EXPECT_EQ(Value("marker_description"), "knee angle");
  EXPECT_EQ(frame->m_dataPage.pointIndex, 2);
}

// A new label goes into the trial and the rebuilt tree selects it; the canvas's undo brings
// the old label back. Unit and description each keep the other texts, and an empty text
// keeps the old one.
TEST_F(DataPages, RenamingAMarker) {
  myGLCanvas* canvas = Open();
  Motion(canvas)->Select(1, 4, false);  // marker 3
  frame->ShowDrawingProperties(-1, wxString());
  Edit("marker_name", wxVariant("Knee"));
  TDataFile* trial = Trial(canvas);
  char text[256];
  trial->GetPointLabel(text, 3);
  EXPECT_STREQ(text, "Knee");
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Rename Marker");
  EXPECT_EQ(SelectedData(), (std::vector<std::string>{"0 3 Knee [4]|Knee [4]|" + path}));
  EXPECT_TRUE(Tree()->IsExpanded(Path({"walk", "Marker [5] [100Hz]"})));

  // The rebuilt trial keeps no selection: the point page itself, for each edit.
  for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
           {"marker_unit", "cm"}, {"marker_unit", ""}, {"marker_description", "lateral knee"}}) {
    frame->ShowMarkerProperties(3, false, false, wxString());
    Edit(name, wxVariant(text));
  }
  trial = Trial(canvas);
  trial->GetPointLabel(text, 3);
  EXPECT_STREQ(text, "Knee");
  trial->GetPointUnit(text, 3);
  EXPECT_STREQ(text, "cm");
  trial->GetPointDescription(text, 3);
  EXPECT_STREQ(text, "lateral knee");

  while (canvas->GetUndoCount() > 1) canvas->Undo();
  ASSERT_TRUE(canvas->Undo());
  Trial(canvas)->GetPointLabel(text, 3);
  EXPECT_STREQ(text, "P3");
}

// The page of a header event; renaming it makes it an extended event of the general context.
// The edit acts on the page's event even after the canvas moved on.
TEST_F(DataPages, RenamingAHeaderEvent) {
  myGLCanvas* canvas = Open();
  shapeC3D* object = Motion(canvas);
  ASSERT_TRUE(object->data->AddEvent(10, "HS"));
  ASSERT_TRUE(object->data->AddEvent(30, "HS"));
  ASSERT_TRUE(object->data->AddExtendedEvent(20, "TO", 0, 1, true));
  Rebuild(canvas);
  const wxDataViewItem second = Path({"walk", "Events [3]", "HS [31]"});
  Tree()->Select(second);
  frame->ShowEventProperties(2);
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Event_params"}));
  EXPECT_EQ(Label("Event_params"), "Event paramters");
  EXPECT_EQ(Value("event_name"), "HS");
  EXPECT_EQ(Value("event_frame"), "31");
  EXPECT_FALSE(Has("event_ctx"));
  EXPECT_FALSE(Has("event_icon"));
  EXPECT_EQ(canvas->GetCurrentFrame(), 30);

  canvas->SetFrame(10, true);  // the other "HS"
  Edit("event_name", wxVariant("Strike"));
  EXPECT_EQ(Event(object, "Strike"), "30 2 0");
  EXPECT_EQ(Event(object, "HS"), "10 2 0");
  EXPECT_EQ(object->data->GetEventCount(), 1);
  EXPECT_EQ(canvas->GetUndoLabel(), "Edit Event name");
  EXPECT_EQ(Text(second), "Strike");
  // An empty name changes nothing.
  Edit("event_name", wxVariant(""));
  EXPECT_EQ(Event(object, "Strike"), "30 2 0");
}

// An update of the selection leaves the event page the user is on; a marker named replaces it.
TEST_F(DataPages, AnUpdateKeepsTheEventPage) {
  myGLCanvas* canvas = Open();
  shapeC3D* object = Motion(canvas);
  ASSERT_TRUE(object->data->AddEvent(10, "HS"));
  Rebuild(canvas);
  object->Select(1, 2, false);
  frame->ShowEventProperties(0);
  frame->UpdateTreeSelection(-1);
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Event_params"}));
  frame->UpdateTreeSelection(1);
  EXPECT_EQ(Value("marker_name"), "P1");
}

// Frames 1 to the frame count are taken, with an undo point; others are ignored.
TEST_F(DataPages, MovingAnEvent) {
  myGLCanvas* canvas = Open(0, 40);
  shapeC3D* object = Motion(canvas);
  ASSERT_TRUE(object->data->AddExtendedEvent(20, "TO", 1, 2, true));
  Rebuild(canvas);
  frame->ShowEventProperties(0);
  EXPECT_EQ(Value("event_ctx"), "Right");
  EXPECT_EQ(Value("event_icon"), "Icon #3");
  // Each edit on a page built anew: a refresh of the panes may show another page.
  auto moveTo = [&](long frameNumber) {
    frame->ShowEventProperties(0);
    Edit("event_frame", wxVariant(frameNumber));
  };
  const int undone = canvas->GetUndoCount();
  for (long ignored : {0L, -3L, 41L}) {
    moveTo(ignored);
    EXPECT_EQ(Event(object, "TO"), "20 1 2") << ignored;
  }
  EXPECT_EQ(canvas->GetUndoCount(), undone);
  moveTo(1);
  EXPECT_EQ(Event(object, "TO"), "0 1 2");
  EXPECT_EQ(canvas->GetUndoLabel(), "Edit Event frame");
  moveTo(40);
  EXPECT_EQ(Event(object, "TO"), "39 1 2");
  ASSERT_TRUE(canvas->Undo());
  EXPECT_EQ(Event(Motion(canvas), "TO"), "0 1 2");
}

// Context and icon of an extended event change it and its tree picture: none past the last
// event picture.
TEST_F(DataPages, ContextAndIconOfAnExtendedEvent) {
  myGLCanvas* canvas = Open();
  shapeC3D* object = Motion(canvas);
  ASSERT_TRUE(object->data->AddExtendedEvent(5, "Off", 0, 2, true));
  object->data->contextLabels->Add(TLabelItem(4, "Spare"));
  Rebuild(canvas);
  const wxDataViewItem item = Path({"walk", "Events [1]", "Off [6]"});
  EXPECT_EQ(Picture(item), 21);
  Tree()->Select(item);
  frame->ShowEventProperties(0);
  Edit("event_ctx", wxVariant(1L));
  EXPECT_EQ(Event(object, "Off"), "5 1 2");
  EXPECT_EQ(canvas->GetUndoLabel(), "Edit Event context");
  EXPECT_EQ(Picture(item), 24);
  Edit("event_icon", wxVariant(0L));
  EXPECT_EQ(Event(object, "Off"), "5 1 0");
  EXPECT_EQ(canvas->GetUndoLabel(), "Edit Event icon");
  EXPECT_EQ(Picture(item), 22);
  Edit("event_ctx", wxVariant(3L));
  EXPECT_EQ(Event(object, "Off"), "5 3 0");
  EXPECT_EQ(Picture(item), -1);
}

// A page edits the trial it was built for only while its canvas is current: selecting a plot
// of another trial makes that canvas current and leaves the page on screen, and an edit then
// must not land in the other trial.
TEST_F(DataPages, APageOfAnotherCanvasEditsNoTrial) {
  myGLCanvas* other = AddCanvas(WriteTrial("run.c3d", {}, 0, 50));
  myGLCanvas* shown = Open();
  book->SetSelection(book->GetPageIndex(shown));
  frame->ShowMarkerProperties(3, false, false, wxString());
  wxArrayInt points, channels;
  points.Add(0);
  wxArrayString files;
  files.Add(other->GetFileName());
  auto* plot = new MyPlotC3D(book, other, points, channels, files, files, 0);
  book->AddPage(plot, "Plot", true);
  ASSERT_EQ(frame->GetCurrentCanvas(), other);
  ASSERT_TRUE(Has("marker_unit"));  // the page of the first trial is still on screen

  Edit("marker_unit", wxVariant("cm"));
  char text[256];
  for (myGLCanvas* canvas : {shown, other}) {
    Trial(canvas)->GetPointUnit(text, 3);
    EXPECT_STRNE(text, "cm");
    EXPECT_EQ(canvas->GetUndoCount(), 0);
  }
  book->SetSelection(book->GetPageIndex(shown));
  frame->ShowMarkerProperties(3, false, false, wxString());
  Edit("marker_unit", wxVariant("cm"));
  Trial(shown)->GetPointUnit(text, 3);
  EXPECT_STREQ(text, "cm");
}

// With a mesh as the current canvas's main object, no edit reaches any trial.
TEST_F(DataPages, EditsWithAMeshCanvasChangeNothing) {
  myGLCanvas* canvas = Open();
  shapeC3D* object = Motion(canvas);
  ASSERT_TRUE(object->data->AddEvent(10, "HS"));
  Rebuild(canvas);
  frame->ShowEventProperties(0);
  const std::string mesh = scratch + "/box.obj";
  {
    wxFFile file(mesh, "wb");
    ASSERT_TRUE(file.Write(wxString("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")));
  }
  auto* meshCanvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(160, 120));
  meshCanvas->SetMainFrame(frame);
  ASSERT_TRUE(meshCanvas->LoadShapeAndMotion(mesh, 0));
  // Selected without the page change, which would rebuild the panes for the mesh.
  book->AddPage(meshCanvas, "box", false);
  book->ChangeSelection(book->GetPageIndex(meshCanvas));
  Edit("event_name", wxVariant("Gone"));
  Edit("event_frame", wxVariant(3L));
  EXPECT_EQ(Event(object, "HS"), "10 2 0");
  EXPECT_EQ(canvas->GetUndoCount(), 0);
}

}  // namespace
}  // namespace apptest
