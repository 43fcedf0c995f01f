#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/LabelList.h"

namespace {

std::vector<std::string> Names(const TLabelList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.count; ++i) names.push_back(list.GetItem(i)->name);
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
  EXPECT_STREQ(event.name, "Event");
  EXPECT_STREQ(event.description, "");
  EXPECT_EQ(event.GetId(), 12);

  TLabelItem item(3, "LASI", "Left", 4);
  EXPECT_STREQ(item.name, "LASI");
  EXPECT_STREQ(item.description, "LASI");
  EXPECT_STREQ(item.context, "Left");
  EXPECT_EQ(item.iconId, 4);
  EXPECT_EQ(item.genericFlag, 0);
  EXPECT_EQ(item.contextIndex, 0);
  EXPECT_STREQ(item.subject, "");

  TLabelItem copy(item);
  char out[256];
  copy.GetName(out);
  EXPECT_STREQ(out, "LASI");
  copy.GetName(nullptr);
}

TEST(LabelItem, LongTextsNeverOverrunTheFields) {
  const std::string longText(400, 'x');
  TLabelItem item(1, longText.c_str(), longText.c_str());
  EXPECT_EQ(std::string(item.name), std::string(255, 'x'));
  EXPECT_EQ(std::string(item.description), std::string(255, 'x'));
  EXPECT_EQ(std::string(item.context), std::string(255, 'x'));
  EXPECT_EQ(item.id, 1);  // the field after name is intact

  // Contexts and descriptions that do not fit are dropped, not cut.
  item.SetContext(longText.c_str(), 7);
  EXPECT_STREQ(item.context, "");
  EXPECT_EQ(item.contextIndex, 7);
  item.SetContext("Right", 1);
  EXPECT_STREQ(item.context, "Right");
  item.SetContext(nullptr, -1);
  EXPECT_STREQ(item.context, "");
  item.SetDescription(std::string(256, 'd').c_str());
  EXPECT_STREQ(item.description, "");
  item.SetDescription(std::string(255, 'd').c_str());
  EXPECT_EQ(strlen(item.description), 255u);

  TLabelList list;
  ASSERT_TRUE(list.Add(TLabelItem(1, "a")));
  ASSERT_TRUE(list.SetName(0, longText.c_str()));
  EXPECT_EQ(strlen(list.GetItem(0)->name), 255u);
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
  EXPECT_STREQ(list.GetItem(0)->name, "Event");
  EXPECT_TRUE(list.SetName(2, "LASI"));  // the duplicate rule does not apply to renaming
  EXPECT_FALSE(list.SetName(3, "x"));
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 7, 9}));
}
