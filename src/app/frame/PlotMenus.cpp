/*
 * Turns the facts of a selection into lists of menu items, and such a list into a wxMenu. The
 * three builders near the end only choose: the model menus come from constant tables through
 * ModelMenu, the marker and curve menus are put together item by item. All of them go through Add,
 * and id 0 marks a separator up to MakePlotMenu, which makes it a real one. ModelQuantityOfCommand
 * maps an id from the tables to its quantity code, so the ids there and the order of
 * kQuantityOfCommand have to change together.
 */
#include "app/frame/PlotMenus.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <iterator>

#include "app/frame/CommandIds.h"

namespace {

constexpr int kSeparator = 0;

// One row of a menu table: the id, the untranslated label, the picture and whether the row is
// left out for the centre of mass.
struct Row {
  int id;
  const char* label;
  bool hasPicture;
  PlotPicture picture;
  bool notForCom;
};

constexpr PlotPicture kPosition = PlotPicture::Position;
constexpr PlotPicture kVelocity = PlotPicture::Velocity;
constexpr PlotPicture kAcceleration = PlotPicture::Acceleration;
constexpr PlotPicture kNone = PlotPicture::Generic;

const Row kJointMenu[] = {
    {6963, "Position", true, kPosition, false},
    {6964, "Velocity", true, kVelocity, false},
    {6965, "Acceleration", true, kAcceleration, false},
    {kSeparator, "", false, kNone, false},
    {6966, "Angular Position", false, kNone, false},
    {6967, "Angular Velocity", false, kNone, false},
    {6968, "Angular Acceleration", false, kNone, false},
    {kSeparator, "", false, kNone, false},
    {6981, "Force", false, kNone, false},
    {6982, "Torque", false, kNone, false},
    {kSeparator, "", false, kNone, false},
    {6988, "Joint Power", false, kNone, false},
    {6989, "Muscular Power", false, kNone, false},
};

// For the centre of mass the first separator goes with the angular rows; had it stayed, two
// separators would stand together before Force. What is left is Position, Velocity, Acceleration,
// a separator, Force, a separator and Linear Kinematic Energy.
const Row kSegmentMenu[] = {
    {6969, "Position", true, kPosition, false},
    {6970, "Velocity", true, kVelocity, false},
    {6971, "Acceleration", true, kAcceleration, false},
    {kSeparator, "", false, kNone, true},
    {6972, "Angular Position", false, kNone, true},
    {6973, "Angular Velocity", false, kNone, true},
    {6974, "Angular Acceleration", false, kNone, true},
    {kSeparator, "", false, kNone, false},
    {6983, "Force", false, kNone, false},
    {6984, "Torque", false, kNone, true},
    {kSeparator, "", false, kNone, false},
    {6985, "Linear Kinematic Energy", false, kNone, false},
    {6986, "Angular Kinematic Energy", false, kNone, true},
    {6987, "All Energies", false, kNone, true},
};

const Row kRelativeMenu[] = {
    {6975, "Relative Position", true, kPosition, false},
    {6976, "Relative Velocity", true, kVelocity, false},
    {6977, "Relative Acceleration", true, kAcceleration, false},
    {kSeparator, "", false, kNone, false},
    {6978, "Relative Angular Position", false, kNone, false},
    {6979, "Relative Angular Velocity", false, kNone, false},
    {6980, "Relative Angular Acceleration", false, kNone, false},
};

// The code of each model command, id 6963 first.
constexpr int kQuantityOfCommand[] = {3,  4,  5,  9,  10, 11, 0,  1,  2,  6,  7,  8,  12, 13,
                                      14, 15, 16, 17, 19, 21, 18, 20, 22, 23, 24, 25, 26};
// Every id of the range needs its entry, as the lookup checks only the id. The order is not that
// of the codes: id 6969 is entry 6 and gives 0, id 6981 is entry 18 and gives 19.
static_assert(std::size(kQuantityOfCommand) == kIdModelQuantityLast - kIdModelQuantityFirst + 1);

void Add(PlotMenuItems& items, int id, const wxString& label, bool hasPicture = false,
         PlotPicture picture = kNone) {
  items.push_back({id, label, hasPicture, picture});
}

void AddSeparator(PlotMenuItems& items) {
  Add(items, kSeparator, wxString());
}

// The model menu of a table, each label followed by " (subject)" when there is a subject.
template <size_t N>
PlotMenuItems ModelMenu(const Row (&rows)[N], const wxString& subject, bool com) {
  PlotMenuItems items;
  for (const Row& row : rows) {
    // Tested before the separator check, so that a separator can be left out too.
    if (com && row.notForCom) continue;
    if (row.id == kSeparator) {
      AddSeparator(items);
      continue;
    }
    // Translated at each call, since the constant table holds only the source text; a joint named
    // Hip gives "Position (Hip)".
    wxString label = wxGetTranslation(row.label);
    if (!subject.empty()) label << " (" << subject << ")";
    Add(items, row.id, label, row.hasPicture, row.picture);
  }
  return items;
}

PlotMenuItems MarkerMenu(int n) {
  PlotMenuItems items;
  if (n == 2) {
    Add(items, kIdDistancePlot, _("Distance"));
    Add(items, kIdRelativeVelocityPlot, _("Relative velocity"));
    Add(items, kIdRelativeAccelerationPlot, _("Relative acceleration"));
    AddSeparator(items);
  }
  // Two to four markers get the angle labels, one or more than four the plain ones; the ids are
  // the same either way.
  const bool angle = n >= 2 && n <= 4;
  Add(items, kIdMarkerPositionPlot, angle ? _("Angle") : _("Position"), true, kPosition);
  Add(items, kIdMarkerVelocityPlot, angle ? _("Angle velocity") : _("Velocity"), true, kVelocity);
  Add(items, kIdMarkerAccelerationPlot, angle ? _("Angle acceleration") : _("Acceleration"), true,
      kAcceleration);
  return items;
}

// The three orders of a menu, first ids first.
void AddOrders(PlotMenuItems& items, int positionId) {
  // The ids of velocity and acceleration are counted on from positionId, so the three commands of
  // a menu need consecutive ids.
  Add(items, positionId, _("Position"), true, kPosition);
  Add(items, positionId + 1, _("Velocity"), true, kVelocity);
  Add(items, positionId + 2, _("Acceleration"), true, kAcceleration);
}

bool OnlyChannels(const PlotSelectionFacts& facts) {
  return facts.channels > 0 && facts.points == 0;
}

}  // namespace

PlotMenuItems NewPlotMenuItems(const PlotSelectionFacts& facts) {
  // The first case that fits wins: joints before segments, segments before markers. Joints or
  // segments without computed results, and three or more segments, fall through, so selected
  // markers still get their menu.
  if (facts.joints > 0 && facts.jointResults) return ModelMenu(kJointMenu, facts.jointName, false);
  if ((facts.segments == 1 || facts.segments == 2) && facts.segmentKinematics) {
    if (facts.segments == 2) return ModelMenu(kRelativeMenu, facts.segmentName, false);
    return ModelMenu(kSegmentMenu, facts.segmentName, facts.comAlone);
  }
  if (facts.markers > 0) return MarkerMenu(facts.markers);
  return {};
}

PlotMenuItems MultiPlotMenuItems(const PlotSelectionFacts& facts) {
  PlotMenuItems items;
  AddOrders(items, kIdMultiPositionPlot);
  if (OnlyChannels(facts)) {
    AddSeparator(items);
    Add(items, kIdMultiEmgPlot, _("EMG"), true, PlotPicture::Emg);
  }
  return items;
}

PlotMenuItems AddCurveMenuItems(const PlotSelectionFacts& facts) {
  PlotMenuItems items;
  AddOrders(items, kIdAddPositionCurve);
  if (facts.points == 2) {
    AddSeparator(items);
    Add(items, kIdAddDistanceCurve, _("Distance"));
  } else if (OnlyChannels(facts)) {
    AddSeparator(items);
    Add(items, kIdAddEmgCurve, _("EMG"), true, PlotPicture::Emg);
  }
  return items;
}

wxMenu* MakePlotMenu(const PlotMenuItems& items) {
  auto* menu = new wxMenu;
  for (const PlotMenuItem& item : items) {
    if (item.id == kSeparator) {
      menu->AppendSeparator();
      continue;
    }
    auto* entry = new wxMenuItem(menu, item.id, item.label, wxString());
    // Set before Append, because some ports take the picture over only when the item is added.
    if (item.hasPicture) entry->SetBitmap(PlotPageBitmap(item.picture));
    menu->Append(entry);
  }
  return menu;
}

int ModelQuantityOfCommand(int id) {
  if (id < kIdModelQuantityFirst || id > kIdModelQuantityLast) return -1;
  return kQuantityOfCommand[id - kIdModelQuantityFirst];
}

PlotMenuPopup& PlotMenuPopupPrompt() {
  // A static handed out by reference: a function assigned to it stays in force for later calls.
  static PlotMenuPopup popup = [](wxWindow* window, wxMenu* menu, const wxPoint& at) {
    window->PopupMenu(menu, at);
  };
  return popup;
}
