// The force-plate and link pages of the data grid: what they show and what their edits change
// in the trial object, the program's plate defaults, the trial's corners and the undo history.
#include <filesystem>

#include "DataPanesSupport.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"

namespace apptest {
namespace {

// Edits on these pages can write to the trial's display records and also to the program-wide
// defaults behind CurrentTrialSettings(). The fixture copies those defaults before each test and
// puts them back afterwards; otherwise one test's colours and scale would be the starting values
// of trials opened in the next.
class PlateAndLinkPages : public DataPanes {
 protected:
  void SetUp() override {
    DataPanes::SetUp();
    savedDefaults = CurrentTrialSettings();
  }
  void TearDown() override {
    // Restored before the base class takes its own things down.
    CurrentTrialSettings() = savedDefaults;
    DataPanes::TearDown();
  }
  // A selected canvas of a five-marker trial with two plates (corners 1 to 12 and 101 to 112)
  // and the links 1-2-3 and 4-5.
  myGLCanvas* Open() {
    myGLCanvas* canvas = AddCanvas(WriteTrial("walk.c3d", {}, 12));
    TDataFile* trial = Trial(canvas);
    for (int p = 0; p < 2; ++p) {
      // Plate 0 takes channels 1 to 6 and plate 1 takes 7 to 12, so no channel is shared.
      const int channels[6] = {6 * p + 1, 6 * p + 2, 6 * p + 3, 6 * p + 4, 6 * p + 5, 6 * p + 6};
      double corners[12];
      // Corners are stored as x, y, z of corner 1, then of corner 2 and so on. Plate 1's last
      // entry is 100 + 11 + 1 = 112, the z of its fourth corner, so a value alone tells its plate
      // and place.
      for (int i = 0; i < 12; ++i) corners[i] = 100 * p + i + 1;
      EXPECT_TRUE(trial->AddPlate(2, channels, corners, nullptr));
    }
    // Marker indices count from 0 here, while the link page writes them from 1: 0, 1, 2 reads as
    // 1-2-3.
    Motion(canvas)->AppendLinks(Ints({0, 1, 2}), true);
    Motion(canvas)->AppendLinks(Ints({3, 4}), true);
    return canvas;
  }
  // Reads the corners from the trial object and not from the grid, so the tests see what an edit
  // really stored. The vector has room for the twelve floats the call fills in.
  std::vector<float> Corners(myGLCanvas* canvas, int plate) {
    std::vector<float> corners(12);
    EXPECT_TRUE(Trial(canvas)->GetPlateCorners(plate, corners.data()));
    return corners;
  }
  // The grid holds a colour inside a wxVariant, and wxWidgets' own operator takes it out.
  wxColour Colour(const char* name) {
    wxColour colour;
    colour << Grid()->GetPropertyByName(name)->GetValue();
    return colour;
  }
  TrialSettings savedDefaults;
};

TEST_F(PlateAndLinkPages, PlatePageShowsTheDisplayRecordAndTheCorners) {
  myGLCanvas* canvas = Open();
  // A reference into the motion's own records, changed before the page is shown so that the page
  // has values to display that differ from the defaults.
  ForcePlateDisplay& display = Motion(canvas)->plates[1];
  display.plateColour[0] = 0.5f;
  display.showAxes = true;
  display.reactionScale = 250;
  frame->ShowForcePlateProperties(1, "ignored");
  EXPECT_EQ(Label("force_params"), "Force plate #2 parameters");
  EXPECT_EQ(Categories(), (std::vector<std::string>{"force_params", "CORNERS", "CORNER_1",
                                                    "CORNER_2", "CORNER_3", "CORNER_4"}));
  EXPECT_EQ(Label("CORNER_1"), "Corner 1");
  EXPECT_EQ(Label("CORNER_4"), "Corner 4");
  EXPECT_EQ(Value("Show_force_plate_axis"), "True");
  EXPECT_EQ(Value("Show_vectogram"), "False");
  EXPECT_EQ(Value("Scale_reaction"), "250");
  EXPECT_EQ(Colour("force_plate_color").Red(), 127);  // 0.5 x 255 truncated
  // Green and the reaction colour were not set above, so these are the values the plate got when
  // its trial was opened.
  EXPECT_EQ(Colour("force_plate_color").Green(), 204);
  EXPECT_EQ(Colour("force_color"), wxColour(255, 255, 0));
  // Names count corners from 0, labels from 1.
  EXPECT_EQ(Label("corner_position_x 0"), "X");
  // Plate 1, corner 0, x is 100 + 0 + 1 = 101, and corner 3, z is 100 + 11 + 1 = 112. Four corners
  // end at name 3, so name 4 must not exist.
  EXPECT_EQ(Value("corner_position_x 0"), "101");
  EXPECT_EQ(Value("corner_position_z 3"), "112");
  EXPECT_FALSE(Has("corner_position_x 4"));
  EXPECT_EQ(frame->m_dataPage.plateIndex, 1);

  // A plate the trial does not have leaves the page as it was.
  for (int plate : {2, -1}) {
    frame->ShowForcePlateProperties(plate, wxString());
    EXPECT_EQ(Label("force_params"), "Force plate #2 parameters") << plate;
    EXPECT_EQ(frame->m_dataPage.plateIndex, 1);
  }
}

TEST_F(PlateAndLinkPages, PlateEditsAndTheProgramsDefaults) {
  myGLCanvas* canvas = Open();
  const float defaultPlate[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  // Set after Open, so the two existing plates keep the colours they have and only a trial opened
  // later starts from these. Four different numbers show up a component copied to the wrong place.
  std::copy(defaultPlate, defaultPlate + 4, CurrentTrialSettings().plateColour);
  CurrentTrialSettings().reactionColour[3] = 0.25f;
  frame->ShowForcePlateProperties(0, wxString());
  const ForcePlateDisplay& zero = Motion(canvas)->plates[0];
  const ForcePlateDisplay& one = Motion(canvas)->plates[1];

  // Grid colours run from 0 to 255 and the records from 0 to 1: 51 / 255 = 0.2, 102 / 255 = 0.4
  // and 255 / 255 = 1. This edit goes to the shown plate and to the defaults alike.
  Edit("force_color", WXVARIANT(wxColour(51, 102, 255)));
  EXPECT_FLOAT_EQ(zero.reactionColour[0], 0.2f);
  EXPECT_FLOAT_EQ(zero.reactionColour[2], 1.0f);
  EXPECT_FLOAT_EQ(one.reactionColour[0], 1.0f);  // the other plate keeps its colour
  EXPECT_FLOAT_EQ(CurrentTrialSettings().reactionColour[0], 0.2f);
  EXPECT_FLOAT_EQ(CurrentTrialSettings().reactionColour[1], 0.4f);
  EXPECT_FLOAT_EQ(CurrentTrialSettings().reactionColour[3], 0.25f);  // alpha unchanged

  // Unlike the reaction colour, a plate's own colour changes that plate alone, and the defaults
  // stay exactly as set above.
  Edit("force_plate_color", WXVARIANT(wxColour(255, 0, 51)));
  EXPECT_FLOAT_EQ(zero.plateColour[0], 1.0f);
  EXPECT_FLOAT_EQ(zero.plateColour[2], 0.2f);
  EXPECT_FLOAT_EQ(one.plateColour[0], 0.4f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CurrentTrialSettings().plateColour[i], defaultPlate[i]);

  Edit("Scale_reaction", wxVariant(123.5));
  EXPECT_FLOAT_EQ(zero.reactionScale, 123.5f);
  EXPECT_FLOAT_EQ(CurrentTrialSettings().reactionScale, 123.5f);

  // Each grid name is paired with the display field it must switch, so one loop covers them all.
  const std::pair<const char*, bool ForcePlateDisplay::*> switches[] = {
      {"Show_force_plate", &ForcePlateDisplay::showPlate},
      {"Show_force_plate_axis", &ForcePlateDisplay::showAxes},
      {"Show_force_plate_corners", &ForcePlateDisplay::showCorners},
      {"Show_force_plate_num", &ForcePlateDisplay::showNumber},
      {"Show_reaction", &ForcePlateDisplay::showReaction},
      {"Show_vectogram", &ForcePlateDisplay::showVectogram}};
  for (const auto& [name, field] : switches) {
    // Read from the shown plate but also expected of the other one, which works because both
    // plates start with equal switches.
    const bool before = zero.*field;
    Edit(name, wxVariant(!before));
    EXPECT_EQ(zero.*field, !before) << name;
    EXPECT_EQ(one.*field, before) << name;
  }
  // None of these is trial data.
  EXPECT_FALSE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoCount(), 0);

  // A trial opened afterwards starts from the new reaction colour and scale, and from the
  // default plate colour.
  myGLCanvas* later = AddCanvas(WriteTrial("later.c3d"));
  const ForcePlateDisplay& fresh = Motion(later)->plates[0];
  EXPECT_FLOAT_EQ(fresh.reactionColour[0], 0.2f);
  EXPECT_FLOAT_EQ(fresh.reactionScale, 123.5f);
  EXPECT_FLOAT_EQ(fresh.plateColour[0], 0.1f);
}

TEST_F(PlateAndLinkPages, CornerEditsChangeTheTrialAndUndo) {
  myGLCanvas* canvas = Open();
  frame->ShowForcePlateProperties(0, wxString());
  const std::vector<float> before = Corners(canvas, 0);
  Edit("corner_position_y 1", wxVariant(100.5));
  std::vector<float> expected = before;
  expected[4] = 100.5f;  // corner 2's Y: the fifth of twelve
  EXPECT_EQ(Corners(canvas, 0), expected);
  // The same entry of the other plate keeps its first value, 100 + 4 + 1 = 105.
  EXPECT_EQ(Corners(canvas, 1)[4], 105.0f);
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Corner position");
  ASSERT_TRUE(canvas->Undo());
  EXPECT_EQ(Corners(canvas, 0), before);

  // A corner name without a number changes nothing.
  Grid()->AppendIn("CORNER_1", new wxFloatProperty("X", "corner_position_x first", 0));
  // The property was added by hand so that the edit has something to act on. Its name begins like
  // a real corner's, but a number read as 0 by default would move corner 1's X from 1 to 7.
  Edit("corner_position_x first", wxVariant(7.0));
  EXPECT_EQ(Corners(canvas, 0), before);
  // The undo above used up the one entry, so an entry made by the ignored edit would show as 1.
  EXPECT_EQ(canvas->GetUndoCount(), 0);
}

TEST_F(PlateAndLinkPages, LinkPageAndItsEdits) {
  myGLCanvas* canvas = Open();
  // The same segment pointer is checked after every edit, so the edits must change the segment in
  // place and not replace it.
  auto* segment = dynamic_cast<wxSegment*>(Motion(canvas)->structure->GetSegment(1));
  ASSERT_TRUE(segment);
  segment->name = "shank";
  frame->ShowLinkProperties(1);
  EXPECT_EQ(Categories(), (std::vector<std::string>{"Link_params"}));
  EXPECT_EQ(Label("Link_params"), "Link paramters");
  EXPECT_EQ(Value("link_name"), "shank");
  EXPECT_EQ(Value("Show_link"), "True");
  EXPECT_EQ(Value("link_str"), "4-5");
  // A link's colour is kept as whole numbers from 0 to 255, so it is compared without the scaling
  // that plate colours need.
  EXPECT_EQ(Colour("link_color"),
            wxColour(segment->colour[0], segment->colour[1], segment->colour[2]));
  EXPECT_EQ(frame->m_dataPage.linkIndex, 1);

  Edit("link_name", wxVariant("foot"));
  EXPECT_EQ(segment->name, "foot");
  Edit("link_color", WXVARIANT(wxColour(10, 20, 30)));
  EXPECT_EQ(std::vector<int>(segment->colour, segment->colour + 3), (std::vector<int>{10, 20, 30}));
  Edit("Show_link", wxVariant(false));
  EXPECT_FALSE(segment->visible);
  Edit("link_str", wxVariant("5-4-1"));
  EXPECT_EQ(segment->DefinitionString(), "5-4-1");
  // Definitions that do not parse leave the last good one.
  for (const char* bad : {"5-99", ""}) {
    Edit("link_str", wxVariant(bad));
    EXPECT_EQ(segment->DefinitionString(), "5-4-1") << bad;
  }
  EXPECT_EQ(Motion(canvas)->structure->GetSegment(0)->DefinitionString(), "1-2-3");
  // Name, colour, visibility and even the definition of a link count as display settings: unlike a
  // corner edit, they neither mark the trial as modified nor add an undo entry.
  EXPECT_FALSE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoCount(), 0);

  // A link the structure does not have, or a selected page that is no 3D view: an empty page.
  frame->ShowLinkProperties(2);
  // The links are numbered 0 and 1, so 2 is one past the end. The page is emptied, where a missing
  // plate leaves its page standing, but the remembered index stays at 1.
  EXPECT_TRUE(Categories().empty());
  EXPECT_EQ(frame->m_dataPage.linkIndex, 1);
  // Shows a valid link again, so that the empty page at the end comes from the last call and is
  // not left over from the one above.
  frame->ShowLinkProperties(0);
  wxArrayInt points, channels;
  points.Add(0);
  wxArrayString files;
  files.Add(canvas->GetFileName());
  // The last argument selects the plot. It is bound to a canvas that does have link 0, yet the
  // page stays empty, because the link page goes by the selected page itself.
  book->AddPage(new MyPlotC3D(book, canvas, points, channels, files, files, 0), "Plot", true);
  frame->ShowLinkProperties(0);
  EXPECT_TRUE(Categories().empty());
}

}  // namespace
}  // namespace apptest
