// The data tree: everything the current canvas holds, one root per motion-trial object, with
// its markers (grouped by subject when the trial's labels carry subject prefixes), computed
// points, force plates with their channels, other channels, subjects, and for the main trial
// its events, movies and display links. Every leaf carries an My3DItemData saying what it
// stands for. The marker-set choice lists the side files beside the main trial.
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "C3DFile/DataFile.h"
#include "app/tree/DataTreeItems.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/My3DItemData.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Pictures of the data tree's image list (TreePictures.h).
enum Picture {
  // -1 is the toolkit's index for an item without an image. The other values are positions in the
  // image list, so they must change together with it; plates and subjects share picture 10.
  kNoPicture = -1,
  kTrialPicture = 0,
  kMarkersPicture = 1,
  kForcePlatesPicture = 7,
  kAnalogPicture = 8,
  kMarkerPicture = 9,
  kPlatePicture = 10,
  kSubjectPicture = 10,
  kAnalogChannelPicture = 12,
  kPlateChannelPicture = 13,
  kDisplayListPicture = 14,
  kLinkPicture = 15,
  kMoviesPicture = 16,
  kMoviePicture = 17,
  kEventsPicture = 18,
};

// A group's rate as the tree shows it, "[50Hz]"; a damaged header's rate that is no number is
// unknown.
wxString RateTag(double rate) {
  return std::isfinite(rate) ? wxString::Format("[%.0fHz]", rate) : wxString(_("[? Hz]"));
}

// Subject-prefixed labels are written subject name, this separator, marker name.
constexpr char kSubjectSeparator = ':';

// Takes the point counted from 0. The buffer starts zeroed, so the text is empty if the call
// writes nothing.
wxString PointLabel(TDataFile* trial, int point) {
  char text[TC3DData::kTextSize] = {};
  trial->GetPointLabel(text, point);
  return platform::ToWx(text);
}

// Channels count from 0 in the tree but from 1 in GetChannelLabel, hence the + 1. A channel
// without a label gives an empty text.
wxString ChannelLabel(TDataFile* trial, int channel) {
  char text[TC3DData::kTextSize] = {};
  return trial->GetChannelLabel(text, channel + 1) ? platform::ToWx(text) : wxString();
}

wxString SubjectName(TDataFile* trial, int subject) {
  const TLabelItem* item = trial->subjectNames ? trial->subjectNames->GetItem(subject) : nullptr;
  return item ? platform::ToWx(item->GetName()) : wxString();
}

wxString Numbered(const wxString& text, int number) {
  return wxString::Format("%s [%d]", text, number);
}

wxDataViewItem AddLeaf(wxDataViewTreeCtrl* tree, const wxDataViewItem& parent, const wxString& text,
                       int picture, int type, int index, const wxString& name,
                       const wxString& file) {
  // The tree's store owns the item data and deletes it with its item, so each leaf needs an object
  // of its own.
  return tree->AppendItem(parent, text, picture, new My3DItemData(type, index, name, name, file));
}

// Context of an event for its picture: 0 for a context whose name holds "Left", 1 for "Right",
// 2 for any other and for an index outside the trial's context list.
int PictureContext(TDataFile* trial, int context) {
  const TLabelItem* item = trial->contextLabels ? trial->contextLabels->GetItem(context) : nullptr;
  if (!item) return 2;
  const wxString name = platform::ToWx(item->GetName());
  // The test respects case and looks for "Left" first, so a name holding both words counts as
  // left.
  if (name.Contains("Left")) return 0;
  if (name.Contains("Right")) return 1;
  return 2;
}

// A group of more leaves than this gets them when it is first expanded or searched (see
// FillDataTreeGroup): a trial of tens of thousands of markers or channels would otherwise spend
// seconds in the tree's store before its page shows, and again when it goes.
constexpr size_t kLeavesMadeAtOnce = 1000;

// A leaf as it is made: its text, picture and item data (the trial's file is the group's).
struct PendingLeaf {
  wxString text;
  int picture;
  int type;
  int index;
  wxString name;
  wxString extra;
};

struct PendingGroup {
  std::vector<PendingLeaf> leaves;
  wxString file;
};

// The groups of each tree still waiting for their leaves, by item; each stands under one
// placeholder child so that it shows as closed and can be opened (the toolkit shows no
// expander on a container without children).
using PendingGroups = std::map<void*, PendingGroup>;
// A tree's entry here also records that AddLeaves has bound its two handlers to that tree.
std::map<const wxDataViewTreeCtrl*, PendingGroups>& Pending() {
  static std::map<const wxDataViewTreeCtrl*, PendingGroups> pending;
  return pending;
}

void ForgetPendingGroups(wxDataViewTreeCtrl* tree) {
  auto found = Pending().find(tree);
  // Empties the groups but keeps the tree's entry: with the entry gone, the next large group would
  // bind the handlers a second time. Call this whenever the items are deleted, because the keys
  // are item IDs and a new item could get the ID of a deleted one and inherit its leaves.
  if (found != Pending().end()) found->second.clear();
}

void MakeLeaves(wxDataViewTreeCtrl* tree, const wxDataViewItem& group,
                const std::vector<PendingLeaf>& leaves, const wxString& file) {
  for (const PendingLeaf& leaf : leaves)
    tree->AppendItem(group, leaf.text, leaf.picture,
                     new My3DItemData(leaf.type, leaf.index, leaf.name, leaf.extra, file));
}

// The leaves of one group: made now when they are few, else left for the first expand.
void AddLeaves(wxDataViewTreeCtrl* tree, const wxDataViewItem& group,
               std::vector<PendingLeaf> leaves, const wxString& file) {
  // Exactly 1000 leaves are still made at once; 1001 are put off.
  if (leaves.size() <= kLeavesMadeAtOnce) {
    MakeLeaves(tree, group, leaves, file);
    return;
  }
  // Insertion succeeds for the tree's first large group, which is when the handlers are bound.
  // Later groups find the entry and just add themselves to it.
  auto inserted = Pending().try_emplace(tree);
  if (inserted.second) {
    tree->Bind(wxEVT_DATAVIEW_ITEM_EXPANDING,
               [tree](wxDataViewEvent& event) {
                 // Opening a group that has its leaves already does nothing here, as
                 // FillDataTreeGroup returns false for it.
                 FillDataTreeGroup(tree, event.GetItem());
                 event.Skip();
               });
    tree->Bind(wxEVT_DESTROY, [tree](wxWindowDestroyEvent& event) {
      // Destroy events travel up from child windows too, so the sender is compared with the tree.
      // Dropping the entry lets a later tree at the same address bind its handlers afresh.
      if (event.GetEventObject() == tree) Pending().erase(tree);
      event.Skip();
    });
  }
  tree->AppendItem(group, wxString());  // the placeholder: no item data, never found or plotted
  inserted.first->second[group.GetID()] = PendingGroup{std::move(leaves), file};
}

// Type 0 marks a marker for OnDataTreeSelect, and the point is kept counted from 0. The text shown
// and the name stored may differ, as they do under subject groups.
PendingLeaf MarkerLeaf(const wxString& text, int point, const wxString& name) {
  return {text, kMarkerPicture, 0, point, name, name};
}

void AddMarkers(wxDataViewTreeCtrl* tree, const wxDataViewItem& root, TDataFile* trial,
                const wxString& file, int select) {
  const int points = trial->GetPointCount();
  // Computed points are found once up front, since the title needs their number and the loops
  // below skip them. With 50 points, 12 of them computed, at 100 Hz, the title reads "Marker [38]
  // [100Hz]".
  std::vector<bool> computed(points);
  int computedCount = 0;
  for (int p = 0; p < points; ++p)
    if ((computed[p] = trial->IsComputedPoint(p))) ++computedCount;
  const wxDataViewItem markers = tree->AppendContainer(
      root,
      wxString::Format(_("Marker [%d] %s"), points - computedCount, RateTag(trial->GetPointRate())),
      kMarkersPicture);
  const int subjects = trial->GetSubjectCount();
  // Grouping needs both several subjects and prefixed labels; otherwise the markers hang directly
  // under the marker node.
  if (subjects > 1 && trial->GetUsesPrefixes()) {
    for (int s = 0; s < subjects; ++s) {
      const wxString subject = SubjectName(trial, s);
      const wxString prefix = subject + kSubjectSeparator;
      const wxDataViewItem group = tree->AppendContainer(markers, subject);
      std::vector<PendingLeaf> leaves;
      for (int p = 0; p < points; ++p) {
        if (computed[p]) continue;
        const wxString label = PointLabel(trial, p);
        wxString marker;
        // StartsWith also hands back what follows the prefix. For subject "S1", the label
        // "S1:LKNE" at point 4 shows as "LKNE [5]", while the item's name keeps the whole label.
        // Labels without this subject's prefix are passed over.
        if (!label.StartsWith(prefix, &marker)) continue;
        leaves.push_back(MarkerLeaf(Numbered(marker, p + 1), p, label));
      }
      AddLeaves(tree, group, std::move(leaves), file);
    }
  } else {
    std::vector<PendingLeaf> leaves;
    leaves.reserve(points - computedCount);
    for (int p = 0; p < points; ++p) {
      if (computed[p]) continue;
      const wxString text = Numbered(PointLabel(trial, p), p + 1);
      leaves.push_back(MarkerLeaf(text, p, text));
    }
    AddLeaves(tree, markers, std::move(leaves), file);
  }
  // A selection of 0 or more opens the marker node, so its leaves are made first. When the markers
  // are grouped by subject, the node itself is not pending: the call returns false and large
  // subject groups go on waiting until they are opened.
  if (select >= 0) {
    FillDataTreeGroup(tree, markers);
    tree->Expand(markers);
  }
  else
    tree->Collapse(markers);
}

// The plates and their channels; the channels a plate takes are marked in plateChannel.
void AddForcePlates(wxDataViewTreeCtrl* tree, const wxDataViewItem& root, TDataFile* trial,
                    const wxString& file, std::vector<bool>& plateChannel) {
  const int plates = trial->GetPlateCount();
  const wxDataViewItem node = tree->AppendContainer(
      root, wxString::Format(_("Force Plate [%d] %s"), plates, RateTag(trial->GetAnalogRate())),
      kForcePlatesPicture);
  for (int p = 0; p < plates; ++p) {
    const wxString title = wxString::Format(_("Forcce plate %d"), p + 1);
    // The plate is a container that carries item data of its own, type 12, so selecting it shows
    // the plate's page.
    const wxDataViewItem plate = tree->AppendContainer(node, title, kPlatePicture, kNoPicture,
                                                       new My3DItemData(12, p, title, title, file));
    int channels[8] = {};
    int count = 0;
    // A plate whose channels cannot be read stays in the tree without children, and none of its
    // channels is marked as taken.
    if (!trial->GetPlateChannels(p, channels, &count)) continue;
    for (int i = 0; i < count && i < 8; ++i) {
      const int c = channels[i];
      // Negative entries name no channel. Leaves are added directly rather than through AddLeaves,
      // because a plate has at most eight.
      if (c < 0) continue;
      const wxString label = ChannelLabel(trial, c);
      AddLeaf(tree, plate, Numbered(label, c + 1), kPlateChannelPicture, 1, c, label, file);
      // The mark keeps the channel out of the analog group that AddDataToTree builds next. The
      // bound protects the vector from a channel number beyond the trial's count.
      if (c < static_cast<int>(plateChannel.size())) plateChannel[c] = true;
    }
  }
}

void AddEvents(wxDataViewTreeCtrl* tree, const wxDataViewItem& root, shapeC3D* object,
               const wxString& file) {
  wxArrayInt frames;
  const wxArrayString names = object->GetEventNames(&frames);  // a copy: the list is shared
  if (names.empty()) return;
  const wxDataViewItem node = tree->AppendContainer(
      root, wxString::Format(_("Events [%d]"), static_cast<int>(names.size())), kEventsPicture);
  std::vector<PendingLeaf> leaves;
  leaves.reserve(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    // These values stand unless the lookup sets others. The context is an index into the trial's
    // own context list, so PictureContext has to turn it into a picture column first.
    int context = 2, icon = 0;
    object->FindEventAtFrame(frames[k], &context, &icon);
    const int picture = EventTreePicture(PictureContext(object->data, context), icon);
    // Frames count from 0 and are shown from 1: frame 119 appears as "[120]". The leaf's index is
    // the event's position in the list of names, not its frame.
    leaves.push_back(
        {Numbered(names[k], frames[k] + 1), picture, 13, static_cast<int>(k), names[k], names[k]});
  }
  AddLeaves(tree, node, std::move(leaves), file);
}

void AddMovies(wxDataViewTreeCtrl* tree, const wxDataViewItem& root, shapeC3D* object,
               const wxString& file) {
  const wxArrayString movies = object->GetMovieFiles();
  if (movies.empty()) return;
  const wxDataViewItem node = tree->AppendContainer(
      root, wxString::Format(_("Movie List [%d]"), static_cast<int>(movies.size())),
      kMoviesPicture);
  // The leaf shows the bare file name but keeps the movie's entry in full as its name, which
  // OnDataTreeActivated passes to OpenVideoFiles.
  for (size_t m = 0; m < movies.size(); ++m)
    AddLeaf(tree, node, wxFileName(movies[m]).GetFullName(), kMoviePicture, 4, static_cast<int>(m),
            movies[m], file);
}

void AddDisplayList(wxDataViewTreeCtrl* tree, const wxDataViewItem& root, shapeC3D* object,
                    const wxString& file) {
  if (!object->structure) return;
  wxArrayString links;
  object->structure->GetSegmentTexts(links);
  const wxDataViewItem node = tree->AppendContainer(root, _("Display List"), kDisplayListPicture);
  std::vector<PendingLeaf> leaves;
  leaves.reserve(links.size());
  for (size_t i = 0; i < links.size(); ++i) {
    // A segment that is no wxSegment, or has an empty name, gets a numbered text: index 2 becomes
    // "Link 3". The stored index stays the segment's position in the structure.
    const auto* segment =
        dynamic_cast<wxSegment*>(object->structure->GetSegment(static_cast<int>(i)));
    wxString text = segment ? segment->name : wxString();
    if (text.empty()) text = wxString::Format(_("Link %d"), static_cast<int>(i) + 1);
    leaves.push_back({text, kLinkPicture, 3, static_cast<int>(i), text, text});
  }
  AddLeaves(tree, node, std::move(leaves), file);
}

}  // namespace

bool FillDataTreeGroup(wxDataViewTreeCtrl* tree, const wxDataViewItem& group) {
  auto groups = Pending().find(tree);
  if (groups == Pending().end()) return false;
  auto found = groups->second.find(group.GetID());
  if (found == groups->second.end()) return false;
  // The leaves are moved out and the entry erased before the tree is touched, so a nested call for
  // the same group finds nothing and returns false. It also means a group can be filled just once.
  const PendingGroup pending = std::move(found->second);
  groups->second.erase(found);
  tree->Freeze();
  tree->DeleteChildren(group);  // the placeholder
  MakeLeaves(tree, group, pending.leaves, pending.file);
  tree->Thaw();
  return true;
}

// Lets a search open up a waiting group without making the leaves of groups that lack the item.
// False can mean that the group is not waiting or that it does not hold the item, so leaves
// already made must be searched separately.
bool FillDataTreeGroupHolding(wxDataViewTreeCtrl* tree, const wxDataViewItem& group, int type,
                              int index, const wxString& fileName) {
  auto groups = Pending().find(tree);
  if (groups == Pending().end()) return false;
  auto found = groups->second.find(group.GetID());
  if (found == groups->second.end() || found->second.file != fileName) return false;
  const std::vector<PendingLeaf>& leaves = found->second.leaves;
  // Searched before filling, because FillDataTreeGroup erases the entry that leaves refers to.
  const bool holds = std::any_of(leaves.begin(), leaves.end(), [&](const PendingLeaf& leaf) {
    return leaf.type == type && leaf.index == index;
  });
  return holds && FillDataTreeGroup(tree, group);
}

int EventTreePicture(int context, int icon) {
  // Pictures lie in threes by context, so context 1 with icon 2 is kFirstEventPicture + 5. A
  // result outside the event pictures becomes no picture.
  const int picture = kFirstEventPicture + 3 * context + icon;
  return picture >= kFirstEventPicture && picture <= kLastEventPicture ? picture : kNoPicture;
}

// Without a canvas the tree and both choices are emptied. Otherwise the tree is rebuilt for the
// canvas's main shape first and then for its other shapes.
void MyFrame::UpdateDataTree(myGLCanvas* canvas, int select) {
  if (!m_dataTree) return;
  if (!canvas) {
    m_treeCanvas = nullptr;
    ForgetPendingGroups(m_dataTree);
    m_dataTree->DeleteAllItems();
    if (m_markerSetChoice) m_markerSetChoice->Clear();
    if (m_modelChoice) m_modelChoice->Clear();
    return;
  }
  // The same canvas again is taken as up to date. Code that changes the trial's data must set
  // m_treeCanvas to nullptr first, as OnMarkerSetChoice and OnDataTreeRefresh do. A canvas without
  // a main shape leaves the old tree standing.
  if (canvas == m_treeCanvas || !canvas->GetMainShape()) return;
  m_dataTree->Freeze();
  // Goes together with the deletion below: the waiting groups are keyed by items that are about to
  // vanish.
  ForgetPendingGroups(m_dataTree);
  m_dataTree->DeleteAllItems();
  object3D* main = canvas->GetMainShape();
  if (main->GetTypeName() == "c3d") AddDataToTree(dynamic_cast<shapeC3D*>(main), true, select);
  // These trials get -1 for select, which leaves their marker nodes closed. A failed cast gives
  // null, which AddDataToTree ignores.
  for (int i = 0; i < canvas->GetShapeCount(); ++i) {
    object3D* shape = canvas->GetShape(i);
    if (shape && shape->GetTypeName() == "c3d")
      AddDataToTree(dynamic_cast<shapeC3D*>(shape), false, -1);
  }
  m_dataTree->Thaw();
  m_treeCanvas = canvas;
}

// Builds one root for the trial. The order of the steps fixes the order of the nodes, and the
// force plates must come before the analog group, which lists the channels they left over.
void MyFrame::AddDataToTree(shapeC3D* object, bool main, int select) {
  if (!m_dataTree || !object || !object->data) return;
  wxDataViewTreeCtrl* tree = m_dataTree;
  TDataFile* trial = object->data;
  const wxString file = object->GetFileName();

  if (main && m_markerSetChoice) {
    const wxString current = trial->markerSetPath
                                 ? wxFileName(platform::ToWx(trial->markerSetPath)).GetFullName()
                                 : wxString();
    m_markerSetChoice->Clear();
    const wxString dir = wxFileName(file).GetPath();
    int chosen = wxNOT_FOUND;
    // Files are listed by extension in this order, sorted within each. The index returned counts
    // the entries of earlier extensions, so it can be selected as it is; without a match nothing
    // is selected.
    for (const char* extension : {".vsk", ".mkr", ".dfn"}) {
      const int found = AddFilesToChoice(m_markerSetChoice, dir, extension, current);
      if (chosen == wxNOT_FOUND) chosen = found;
    }
    if (chosen != wxNOT_FOUND) m_markerSetChoice->SetSelection(chosen);
  }

  const wxDataViewItem root =
      tree->AppendContainer(wxDataViewItem(), wxFileName(file).GetName(), kTrialPicture);
  if (trial->GetPointCount() != 0) AddMarkers(tree, root, trial, file, select);

  // The types 5 to 10 are the ones OnDataTreeSelect treats as computed points, so the two must
  // agree. Reactions share the picture of forces. Titles are plain literals and are translated in
  // the loop.
  const struct {
    const char* title;
    TLabelList* list;
    int type;
    int picture;
  } groups[] = {{"Scalar", trial->scalars, 5, 2}, {"Angle", trial->angles, 6, 3},
                {"Power", trial->powers, 7, 4},   {"Force", trial->forces, 8, 5},
                {"Moment", trial->moments, 9, 6}, {"Reaction", trial->reactions, 10, 5}};
  for (const auto& group : groups)
    AddLabelGroupToTree(root, wxGetTranslation(group.title), group.list, group.type, group.picture,
                        object);

  // A negative count would turn into a huge size, hence the floor of 0.
  std::vector<bool> plateChannel(std::max(trial->GetChannelCount(), 0));
  int plateChannels = 0;
  if (trial->GetPlateCount() != 0) {
    AddForcePlates(tree, root, trial, file, plateChannel);
    // Counts marks rather than plate entries, so a channel used by two plates counts once. With 32
    // channels and 12 marked, the analog title shows 20.
    for (bool taken : plateChannel) plateChannels += taken;
  }
  const int channels = trial->GetChannelCount();
  if (channels - plateChannels > 0) {
    const wxDataViewItem node =
        tree->AppendContainer(root,
                              wxString::Format(_("Analog Data [%d] %s"), channels - plateChannels,
                                               RateTag(trial->GetAnalogRate())),
                              kAnalogPicture);
    std::vector<PendingLeaf> leaves;
    for (int c = 0; c < channels; ++c) {
      char label[TC3DData::kTextSize] = {};
      // Channels without a label get no leaf. The index c keeps its place among all of the trial's
      // channels, whatever was skipped before it.
      if (plateChannel[c] || !trial->GetChannelLabel(label, c + 1)) continue;
      const wxString text = platform::ToWx(label);
      leaves.push_back({text, kAnalogChannelPicture, 2, c, text, text});
    }
    AddLeaves(tree, node, std::move(leaves), file);
  }

  const int subjects = trial->GetSubjectCount();
  // A single subject gets no node of its own.
  if (subjects > 1) {
    const wxDataViewItem node =
        tree->AppendContainer(root, wxString::Format(_("Subjects [%d]"), subjects));
    std::vector<PendingLeaf> leaves;
    leaves.reserve(subjects);
    for (int s = 0; s < subjects; ++s) {
      const wxString name = SubjectName(trial, s);
      leaves.push_back({name, kSubjectPicture, 11, s, name, name});
    }
    AddLeaves(tree, node, std::move(leaves), file);
  }

  // Events, movies and links belong to the main trial alone, and its root is the one opened here.
  if (!main) return;
  AddEvents(tree, root, object, file);
  AddMovies(tree, root, object, file);
  AddDisplayList(tree, root, object, file);
  tree->Expand(root);
}

void MyFrame::AddLabelGroupToTree(const wxDataViewItem& parent, const wxString& title,
                                  TLabelList* list, int type, int image, shapeC3D* object) {
  if (!m_dataTree || !list || !object || !object->data || list->count == 0) return;
  TDataFile* trial = object->data;
  const wxString trialPath = trial->path ? platform::ToWx(trial->path) : wxString();
  // The trial object's file, as on every other item: a computed point of an added trial then
  // opens and plots that trial's point, not the main trial's point of the same number.
  const wxString file = object->GetFileName();
  const wxDataViewItem node =
      m_dataTree->AppendContainer(parent, Numbered(title, list->count), image);
  std::vector<PendingLeaf> leaves;
  leaves.reserve(list->count);
  for (int i = 0; i < list->count; ++i) {
    const TLabelItem* item = list->GetItem(i);
    if (!item) continue;
    const wxString label = platform::ToWx(item->GetName());
    // The index is what FindPoint returns for the label, not the position in the list.
    // OnDataTreeSelect passes it on unchanged, whereas it adds 1 to the indices of markers and
    // channels.
    leaves.push_back(
        {label, kNoPicture, type, trial->FindPoint(item->GetName()), label, trialPath});
  }
  AddLeaves(m_dataTree, node, std::move(leaves), file);
}

// Appends the directory's files with this extension and returns the position of current in the
// whole choice, or wxNOT_FOUND. Existing entries stay, so the caller clears the choice beforehand.
int MyFrame::AddFilesToChoice(wxChoice* choice, const wxString& directory,
                              const wxString& extension, const wxString& current) {
  // Tested first because wxDir reports an error to the user's log when it is asked to open a
  // missing directory.
  if (!choice || !wxDir::Exists(directory)) return wxNOT_FOUND;
  wxDir dir(directory);
  if (!dir.IsOpened()) return wxNOT_FOUND;
  wxArrayString names;
  wxString name;
  for (bool more = dir.GetFirst(&name, "*" + extension, wxDIR_FILES); more;
       more = dir.GetNext(&name))
    names.Add(name);
  names.Sort();  // the listing's own order differs from one file system to another
  // Taken before anything is appended: with 3 entries already there, a match on the second new
  // name returns 4.
  const int base = static_cast<int>(choice->GetCount());
  int found = wxNOT_FOUND;
  for (size_t i = 0; i < names.size(); ++i) {
    // The entry is rebuilt with the extension as passed in, and the comparison with current
    // respects case.
    const wxString entry = wxFileName(names[i]).GetName() + extension;
    choice->Append(entry);
    if (entry == current) found = base + static_cast<int>(i);
  }
  return found;
}
