// Where a time plot writes its event labels, with text 6 pixels a letter (the ellipsis one
// letter too) and the plot's end at 1000: a label is centred on its line by its letters, 3
// pixels stay free before the next line or label of its row.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plot/PlotEventLabels.h"

namespace {

int SixPerLetter(const wxString& text) {
  return 6 * static_cast<int>(text.length());
}

TEST(PlotEventLabels, LabelsFitShortenMoveLeftAtTheEndOrAreLeftOut) {
  const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
  struct Case {
    const char* what;
    std::vector<PlotEventMark> marks;
    std::vector<PlacedPlotLabel> expected;
  };
  const Case cases[] = {
      {"room for the whole label, centred", {{300, 0, "Foot Strike"}}, {{"Foot Strike", 267}}},
      {"near the left end: from 0", {{20, 0, "Foot Strike"}}, {{"Foot Strike", 0}}},
      {"cut before the next line of its row (337), the next one after it",
       {{300, 0, "Left_Foot_Strike"}, {900, 1, "X"}, {340, 0, "Right"}},
       {{"Left_Foot_Str" + ellipsis, 252}, {"X", 897}, {"Right", 339}}},
      {"a label that ends just where the room ends keeps all its letters",
       {{300, 0, "ABCDEFGHIJ"}, {333, 0, "Z"}},
       {{"ABCDEFGHIJ", 270}, {"Z", 333}}},
      {"a cut at a blank: no blank before the ellipsis",
       {{300, 0, "Foot Strike"}, {308, 0, "Z"}},
       {{"Foot" + ellipsis, 267}, {"Z", 305}}},
      {"room for fewer than three letters: left out",
       {{100, 0, "Foot_Strike"}, {130, 0, "Heel_contact"}, {150, 0, "Z"}},
       {{"Foot_Stri" + ellipsis, 67}, {"", 0}, {"Z", 147}}},
      {"the last one, cut by the end, moves left over its line",
       {{980, 0, "Heel_contact"}},
       {{"Heel_contact", 928}}},
      {"the last one with no room on the left either: shortened",
       {{900, 0, "Foot_Strike_Left"}, {990, 0, "Heel_contact"}},
       {{"Foot_Strike_Left", 852}, {"Heel_c" + ellipsis, 954}}},
      {"rows do not limit each other",
       {{300, 0, "Left_Foot_Strike"}, {320, 1, "Right_Foot_Strike"}},
       {{"Left_Foot_Strike", 252}, {"Right_Foot_Strike", 269}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PlacedPlotLabel> labels =
        PlacePlotEventLabels(c.marks, 6, 1000, SixPerLetter);
    ASSERT_EQ(labels.size(), c.expected.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].text, c.expected[i].text) << i;
      if (!c.expected[i].text.empty()) {
        EXPECT_EQ(labels[i].x, c.expected[i].x) << i;
      }
    }
  }
}

// A plot narrower than a label (many plots on a page, a small window): the label does not move
// past the plot's left end; it is shortened from there, or left out where not even three letters
// fit.
TEST(PlotEventLabels, APlotNarrowerThanTheLabelKeepsItInside) {
  const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
  const struct {
    int right;
    wxString expected;
  } cases[] = {{50, "Left_Fo" + ellipsis}, {20, ""}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    const std::vector<PlacedPlotLabel> labels =
        PlacePlotEventLabels({{c.right * 4 / 5, 0, "Left_Foot_Strike"}}, 6, c.right, SixPerLetter);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, c.expected);
    if (!c.expected.empty()) {
      EXPECT_EQ(labels[0].x, 0);
    }
  }
}

// Many marks at random places (the published walks have up to 18 events a trial, a plot at
// 1024 x 768 is some 400 pixels wide): in a row no two labels meet, none covers another mark's
// line of its row, none runs past either end.
TEST(PlotEventLabels, NoTwoLabelsOfARowMeet) {
  std::mt19937 random(152);
  const char* names[] = {"Foot Strike", "Foot Off", "Left Foot Strike", "Event", "RHS", "Toe"};
  for (int round = 0; round < 200; ++round) {
    std::vector<PlotEventMark> marks;
    const int count = 1 + static_cast<int>(random() % 18);
    for (int k = 0; k < count; ++k)
      marks.push_back({static_cast<int>(random() % 400), k % 2, names[random() % 6]});
    const std::vector<PlacedPlotLabel> labels = PlacePlotEventLabels(marks, 6, 400, SixPerLetter);
    for (size_t a = 0; a < marks.size(); ++a) {
      if (labels[a].text.empty()) continue;
      const int left = labels[a].x, right = left + SixPerLetter(labels[a].text);
      ASSERT_GE(left, 0);
      ASSERT_LE(right, 400);
      for (size_t b = 0; b < marks.size(); ++b) {
        if (b == a || marks[b].row != marks[a].row) continue;
        if (marks[b].x > marks[a].x || (marks[b].x == marks[a].x && b > a))
          ASSERT_LT(right, marks[b].x)
              << "round " << round << ": label " << a << " over line " << b;
        if (labels[b].text.empty()) continue;
        const int otherLeft = labels[b].x, otherRight = otherLeft + SixPerLetter(labels[b].text);
        ASSERT_TRUE(right < otherLeft || otherRight < left)
            << "round " << round << ": " << a << ", " << b;
      }
    }
  }
}

}  // namespace
