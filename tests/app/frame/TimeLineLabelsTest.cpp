// Where the time line writes its event names, with text 6 pixels a letter (the ellipsis one
// letter too), icons of half width 6 and lines 14 high: a name starts 13 pixels right of its
// icon's centre, 3 pixels stay free before the next icon, the track ends at 680.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/panes/TimeLineLabels.h"

namespace {

int SixPerLetter(const wxString& text) {
  return 6 * static_cast<int>(text.length());
}

TEST(TimeLineLabels, NamesFitShortenTurnLeftAtTheEndOrAreLeftOut) {
  const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
  struct Case {
    const char* what;
    std::vector<TimeLineMark> marks;
    std::vector<PlacedEventName> expected;
  };
  const Case cases[] = {
      {"room for the whole name", {{100, 2, "RIC"}}, {{"RIC", 113}}},
      {"cut before the next icon (171): eight letters and the ellipsis",
       {{100, 2, "Heel_contact"}, {180, 2, "X"}},
       {{"Heel_con" + ellipsis, 113}, {"X", 193}}},
      {"room for fewer than three letters: left out",
       {{100, 2, "Heel_contact"}, {140, 2, "X"}},
       {{"", 0}, {"X", 153}}},
      {"a name of three letters is never shortened",
       {{100, 2, "RIC"}, {125, 2, "X"}},
       {{"", 0}, {"X", 138}}},
      {"blanks before the ellipsis go",
       {{100, 2, "Foot    Strike"}, {180, 2, "X"}},
       {{"Foot" + ellipsis, 113}, {"X", 193}}},
      {"the last one, cut by the end, left of its icon where the lane is free",
       {{300, 2, "A"}, {670, 2, "Heel_contact"}},
       {{"A", 313}, {"Heel_contact", 585}}},
      {"the last one with no room on the left either: shortened or left out",
       {{600, 2, "A"}, {670, 2, "Heel_contact"}, {560, 1, "B"}, {640, 1, "Toe_off_right"}},
       {{"A", 613}, {"", 0}, {"B", 573}, {"Toe" + ellipsis, 653}}},
      {"lanes do not limit each other, order by x within a lane",
       {{160, 0, "Second"}, {100, 0, "Heel_contact"}, {110, 1, "Y"}},
       {{"Second", 173}, {"Heel_" + ellipsis, 113}, {"Y", 123}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PlacedEventName> labels =
        PlaceTimeLineLabels(c.marks, 6, 14, 20, 680, SixPerLetter);
    ASSERT_EQ(labels.size(), c.expected.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].text, c.expected[i].text) << i;
      if (!c.expected[i].text.empty()) {
        EXPECT_EQ(labels[i].x, c.expected[i].x) << i;
      }
    }
  }
}

}  // namespace
