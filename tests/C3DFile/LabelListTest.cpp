#include <gtest/gtest.h>

#include <strings.h>

#include <cstdint>
#include <string>
#include <vector>

#include "C3DFile/LabelList.h"

namespace {

std::vector<std::string> Names(const TLabelList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.count; ++i) names.push_back(list.GetItem(i)->GetName());
  return names;
}

std::vector<int> Ids(const TLabelList& list) {
  std::vector<int> ids;
  for (int i = 0; i < list.count; ++i) ids.push_back(list.GetItem(i)->GetId());
  return ids;
}

}  // namespace

TEST(LabelItem, Construction) {
  TLabelItem event(12, nullptr);
  EXPECT_STREQ(event.GetName(), "Event");
  EXPECT_STREQ(event.GetDescription(), "");
  EXPECT_EQ(event.GetId(), 12);

  TLabelItem item(3, "LASI", "Left", 4);
  EXPECT_STREQ(item.GetName(), "LASI");
  EXPECT_STREQ(item.GetDescription(), "LASI");
  EXPECT_STREQ(item.GetContext(), "Left");
  EXPECT_EQ(item.iconId, 4);
  EXPECT_EQ(item.genericFlag, 0);
  EXPECT_EQ(item.contextIndex, 0);
  EXPECT_STREQ(item.GetSubject(), "");

  TLabelItem copy(item);
  char out[256];
  copy.GetName(out);
  EXPECT_STREQ(out, "LASI");
  copy.GetName(nullptr);
}

TEST(LabelItem, LongTextsNeverOverrunTheFields) {
  const std::string longText(400, 'x');
  TLabelItem item(1, longText.c_str(), longText.c_str());
  EXPECT_EQ(std::string(item.GetName()), std::string(255, 'x'));
  EXPECT_EQ(std::string(item.GetDescription()), std::string(255, 'x'));
  EXPECT_EQ(std::string(item.GetContext()), std::string(255, 'x'));
  EXPECT_EQ(item.id, 1);  // the field after name is intact

  // Contexts and descriptions that do not fit are dropped, not cut.
  item.SetContext(longText.c_str(), 7);
  EXPECT_STREQ(item.GetContext(), "");
  EXPECT_EQ(item.contextIndex, 7);
  item.SetContext("Right", 1);
  EXPECT_STREQ(item.GetContext(), "Right");
  item.SetContext(nullptr, -1);
  EXPECT_STREQ(item.GetContext(), "");
  item.SetDescription(std::string(256, 'd').c_str());
  EXPECT_STREQ(item.GetDescription(), "");
  item.SetDescription(std::string(255, 'd').c_str());
  EXPECT_EQ(strlen(item.GetDescription()), 255u);

  TLabelList list;
  ASSERT_TRUE(list.Add(TLabelItem(1, "a")));
  ASSERT_TRUE(list.SetName(0, longText.c_str()));
  EXPECT_EQ(strlen(list.GetItem(0)->GetName()), 255u);
}

// An item's texts are kept together: setting one, or renaming the item, leaves the others
// whole, whatever their lengths (about the 22 bytes an item holds in place, and the 255 limit).
TEST(LabelItem, EachTextKeepsTheOthers) {
  for (size_t length : {0, 1, 10, 11, 15, 16, 22, 23, 255, 256}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n'), context(length, 'c'), description(length, 'd'),
        subject(length, 's'), asRead(length, 'r');
    const std::string cutName = name.substr(0, 255), cutContext = context.substr(0, 255);
    TLabelList list;
    ASSERT_TRUE(list.Add(TLabelItem(1, name.c_str(), context.c_str(), 2)));
    TLabelItem* item = list.GetItem(0);
    EXPECT_EQ(item->GetName(), cutName);
    EXPECT_EQ(item->GetDescription(), cutName);
    EXPECT_EQ(item->GetContext(), cutContext);
    EXPECT_STREQ(item->GetSubject(), "");

    ASSERT_TRUE(list.SetName(0, "renamed"));  // the description stays the old name
    EXPECT_STREQ(item->GetName(), "renamed");
    EXPECT_EQ(item->GetDescription(), cutName);
    EXPECT_EQ(item->GetContext(), cutContext);

    item->SetDescription(description.c_str());
    EXPECT_EQ(item->GetDescription(), length < 256 ? description : "");
    EXPECT_STREQ(item->GetName(), "renamed");
    EXPECT_EQ(item->GetContext(), cutContext);
    item->SetContext(nullptr, 3);
    item->SetContext(context.c_str(), 4);
    EXPECT_EQ(item->GetContext(), length < 256 ? context : "");
    EXPECT_EQ(item->GetDescription(), length < 256 ? description : "");
    EXPECT_STREQ(item->GetName(), "renamed");
    item->SetSubject(subject.c_str());
    EXPECT_EQ(item->GetSubject(), length < 256 ? subject : "");
    EXPECT_EQ(item->GetContext(), length < 256 ? context : "");
    EXPECT_EQ(item->GetDescription(), length < 256 ? description : "");

    item->SetDescription("renamed");  // the same text as the name, until the name changes
    ASSERT_TRUE(list.SetName(0, name.c_str()));
    EXPECT_STREQ(item->GetDescription(), "renamed");
    char out[TLabelItem::kTextSize];
    item->GetName(out);
    EXPECT_EQ(out, cutName);
    // The name as read stays while the item keeps the name it was read under.
    item->SetNameAsRead(asRead.c_str());
    EXPECT_EQ(item->GetNameAsRead(), length < 256 ? asRead : "");
    EXPECT_EQ(item->GetSubject(), length < 256 ? subject : "");
    EXPECT_STREQ(item->GetDescription(), "renamed");
    item->SetContext(context.c_str(), 5);
    ASSERT_TRUE(list.SetName(0, name.c_str()));
    EXPECT_EQ(item->GetNameAsRead(), length < 256 ? asRead : "");

    const TLabelItem copy(*item);
    EXPECT_EQ(copy.GetName(), cutName);
    EXPECT_EQ(copy.GetContext(), std::string(item->GetContext()));
    EXPECT_STREQ(copy.GetDescription(), "renamed");
    EXPECT_EQ(copy.GetSubject(), length < 256 ? subject : "");
    EXPECT_EQ(copy.GetNameAsRead(), length < 256 ? asRead : "");
    EXPECT_EQ(list.Find(cutName.c_str()), 0);
    ASSERT_TRUE(list.SetName(0, "other"));
    EXPECT_STREQ(item->GetNameAsRead(), "");
    EXPECT_EQ(item->GetSubject(), length < 256 ? subject : "");
  }
}

TEST(LabelList, DuplicateRuleIsNameIgnoringCaseAndId) {
  TLabelList list;
  ASSERT_TRUE(list.Add(TLabelItem(3, "heel")));
  EXPECT_FALSE(list.Add(TLabelItem(3, "HEEL")));
  EXPECT_FALSE(list.Insert(TLabelItem(3, "Heel"), 0));
  EXPECT_TRUE(list.Contains(TLabelItem(3, "HeEl")));
  EXPECT_TRUE(list.Add(TLabelItem(4, "HEEL")));  // same name, another frame
  EXPECT_TRUE(list.Add(TLabelItem(3, "TOE")));   // same id, another name
  EXPECT_EQ(Names(list), (std::vector<std::string>{"heel", "HEEL", "TOE"}));
}

TEST(LabelList, InsertRemoveAndItemsStayInPlace) {
  TLabelList list;
  list.Add(TLabelItem(1, "b"));
  list.Add(TLabelItem(2, "c"));
  TLabelItem* c = list.GetItem(1);
  ASSERT_TRUE(list.Insert(TLabelItem(0, "a"), 0));
  ASSERT_TRUE(list.Insert(TLabelItem(3, "d"), 3));
  ASSERT_TRUE(list.Insert(TLabelItem(4, "e"), 99));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(list.GetItem(2), c);  // pointers survive insertions

  EXPECT_FALSE(list.Remove(-1));
  EXPECT_FALSE(list.Remove(list.count));
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(list.GetItem(1), c);
  EXPECT_FALSE(list.RemoveById(42));
  EXPECT_TRUE(list.RemoveById(4));
  EXPECT_FALSE(list.RemoveByName("zz"));
  EXPECT_TRUE(list.RemoveByName("A"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);

  list.Clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.items, nullptr);
  EXPECT_EQ(list.GetItem(0), nullptr);
  EXPECT_FALSE(list.Remove(0));
}

TEST(LabelList, Lookups) {
  TLabelList list;
  EXPECT_EQ(list.FindById(1), -1);
  EXPECT_EQ(list.Find("LASI"), -1);
  list.Add(TLabelItem(5, "RASI"));
  list.Add(TLabelItem(7, "LASI"));
  list.Add(TLabelItem(9, "lasi"));
  EXPECT_EQ(list.Find("lasi"), 1);
  EXPECT_EQ(list.Find(nullptr), -1);
  EXPECT_EQ(list.FindById(9), 2);
  EXPECT_EQ(list.FindById(6), -1);

  EXPECT_TRUE(list.SetName(0, nullptr));
  EXPECT_STREQ(list.GetItem(0)->GetName(), "Event");
  EXPECT_TRUE(list.SetName(2, "LASI"));  // the duplicate rule does not apply to renaming
  EXPECT_FALSE(list.SetName(3, "x"));
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 7, 9}));
}

namespace {

// The first index of name by a plain scan, and whether (name, id) is there: what the list's
// index must answer after any sequence of changes.
int ScanFind(const TLabelList& list, const std::string& name) {
  for (int i = 0; i < list.count; ++i)
    if (strcasecmp(list.items[i]->GetName(), name.c_str()) == 0) return i;
  return -1;
}

bool ScanContains(const TLabelList& list, const std::string& name, int id) {
  for (int i = 0; i < list.count; ++i)
    if (list.items[i]->id == id && strcasecmp(list.items[i]->GetName(), name.c_str()) == 0)
      return true;
  return false;
}

}  // namespace

// A fixed sequence of every kind of change, each followed by lookups of every name, checked
// against a scan of the items: appends, insertions in front and in the middle, removals at the
// end and in the middle, renames, replacements, case changes and repeated names.
TEST(LabelList, LookupsFollowEveryChange) {
  const char* const names[] = {"LASI", "rasi", "Lasi", "heel", "HEEL", "toe", "Toe2", "x"};
  TLabelList list;
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int step = 0; step < 600; ++step) {
    const char* name = names[next(8)];
    const int id = int(next(6));
    const int at = list.count ? int(next(uint32_t(list.count))) : 0;
    switch (next(7)) {
      case 0:
        EXPECT_EQ(list.Add(TLabelItem(id, name)), !ScanContains(list, name, id));
        break;
      case 1:
        list.Insert(TLabelItem(id, name), at);
        break;
      case 2:
        list.Remove(at);
        break;
      case 3:
        list.Remove(list.count - 1);
        break;
      case 4:
        list.SetName(at, name);
        break;
      case 5:
        list.Replace(at, TLabelItem(id, name));
        break;
      default:
        list.Append(TLabelItem(100 + step, name));
        break;
    }
    for (const char* probe : names) {
      ASSERT_EQ(list.Find(probe), ScanFind(list, probe)) << "step " << step << " " << probe;
      for (int k = 0; k < 6; ++k)
        ASSERT_EQ(list.Contains(TLabelItem(k, probe)), ScanContains(list, probe, k)) << step;
    }
  }
}

// Items of long lists come from slabs that go back once emptied; an item freed and one taken
// afterwards never overlap a living one.
TEST(LabelList, ManyItemsComeAndGo) {
  for (int round = 0; round < 2; ++round) {
    TLabelList list;
    for (int i = 0; i < 5000; ++i) list.Append(TLabelItem(i + 1, ("M" + std::to_string(i)).c_str()));
    for (int i = list.count - 1; i >= 0; i -= 2) list.Remove(i);  // every other one
    for (int i = 0; i < 2500; ++i) list.Append(TLabelItem(-i, "new"));
    ASSERT_EQ(list.count, 5000);
    for (int i = 0; i < 2500; ++i)
      EXPECT_STREQ(list.items[i]->GetName(), ("M" + std::to_string(2 * i)).c_str());
    EXPECT_EQ(list.Find("m4998"), 2499);
    EXPECT_EQ(list.Find("NEW"), 2500);
    EXPECT_EQ(list.items[4999]->id, -2499);
  }
}
