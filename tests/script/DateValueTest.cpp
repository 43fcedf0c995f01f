/*
 * Checks how dates are parsed, printed, numbered, copied and written as bytes. Day numbers are
 * compared with a second calculation made here, so that a fault in the engine's own calendar
 * cannot confirm itself. The order of day and month depends on the static CDate::MonthIsFirst,
 * which affects reading, construction and output alike, and the fixture puts it back after each
 * test.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "script/values/Values.h"

using namespace zelt_test;

namespace {

class Dates : public EngineTest {
 protected:
  // MonthIsFirst is shared by the whole process. Left at 1 by a test, or by one that stopped
  // early, it would swap day and month in the tests that follow.
  void TearDown() override {
    CDate::MonthIsFirst = 0;
    EngineTest::TearDown();
  }
};

// Days since 1970-01-01 by the era-based civil-calendar method, a derivation independent of
// the engine's month table.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the year before, which puts the leap day at the very
  // end of the counted year.
  y -= m <= 2;
  // Integer division rounds towards zero, so negative years are shifted by 399 to round down: year
  // -1 belongs to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Months are renumbered from March = 0. Adding -3 to an unsigned wraps around and comes out as m
  // - 3. For 1 March the result is 0; for 1 January it is (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January 1970 the counted year is 1969: era 4 gives 584388 days and doe is 135080,
  // together 719468, so the result is 0.
  return era * 146097 + int64_t(doe) - 719468;
}

// Day 1 is 1 January of year 1.
int64_t DayNumber(int64_t y, unsigned m, unsigned d) {
  // The difference is 0 for the first day itself, hence the + 1; 1 January 1970 becomes day
  // 719163.
  return DaysFromCivil(y, m, d) - DaysFromCivil(1, 1, 1) + 1;
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

TEST_F(Dates, Parsing) {
  struct Case {
    const char* text;
    // The years 99 and -5 are taken relative to 1900 and give 1999 and 1895, while 100 stands as
    // written. A date of zeros stays zero instead of becoming 1900.
    int day, month, year;
  } cases[] = {
      {"12/05/2005", 12, 5, 2005}, {"1/2/99", 1, 2, 1999},     {" 3 - 4 - 2010", 3, 4, 2010},
      {"1/1/-5", 1, 1, 1895},      {"31.12.100", 31, 12, 100}, {"0/0/0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from 1/1/1 makes a part that read leaves untouched stand out, above all for the
    // text of zeros.
    CDate date(1, 1, 1);
    date.read(c.text);
    EXPECT_EQ(date.Day(), c.day) << c.text;
    EXPECT_EQ(date.Month(), c.month) << c.text;
    EXPECT_EQ(date.Year(), c.year) << c.text;
  }
  CDate::MonthIsFirst = 1;
  CDate date;
  date.read("12/05/2005");
  EXPECT_EQ(date.Month(), 12);
  EXPECT_EQ(date.Day(), 5);
  // The constructor follows the setting too: its first argument is now the month.
  EXPECT_EQ(CDate(12, 5, 2005).Month(), 12);
}

TEST_F(Dates, TextForms) {
  EXPECT_EQ(Printed(CDate(5, 3, 2005)), "05/03/05");
  // The short form shows the last two digits of the year, and a zero part becomes two blanks. The
  // year 2000 therefore looks the same as an empty year.
  EXPECT_EQ(Printed(CDate(1, 1, 2000)), "01/01/  ");
  EXPECT_EQ(Printed(CDate(0, 0, 0)), "  /  /  ");
  EXPECT_EQ(Printed(CDate(25, 12, 1999)), "25/12/99");
  EXPECT_EQ(PrintStr(CDate(5, 3, 2005)), "5 3 2005");
  CDate::MonthIsFirst = 1;
  const CDate march(3, 5, 2005);  // month first
  EXPECT_EQ(march.Day(), 5);
  EXPECT_EQ(Printed(march), "03/05/05");
  EXPECT_EQ(PrintStr(march), "3 5 2005");
  EXPECT_EQ(PrintStr(march, 4), "3 5");
}

TEST_F(Dates, DayNumbersFollowTheCalendar) {
  EXPECT_EQ(CDate(1, 1, 1).i(), 1);
  const int monthLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The years cover both sides of the leap rule: 4, 400, 2000 and 2400 have a 29 February, while
  // 100, 1900 and 2100 do not. Testing the whole of 1582 shows that the day count runs on without
  // a gap there.
  for (int year : {1, 4, 99, 100, 400, 1582, 1899, 1900, 2000, 2003, 2004, 2100, 2400, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      const int days = monthLength[month - 1] + (month == 2 && IsLeapYear(year));
      for (int day = 1; day <= days; ++day) {
        const CDate date(day, month, year);
        // ASSERT ends the test at the first wrong day; one error in the calendar would otherwise
        // be reported for thousands of days.
        ASSERT_EQ(date.i(), DayNumber(year, unsigned(month), unsigned(day)))
            << day << "/" << month << "/" << year;
        // A single argument is a day number, so this checks the way back from number to date.
        CDate back(date.i());
        ASSERT_EQ(back.Day(), day);
        ASSERT_EQ(back.Month(), month);
        ASSERT_EQ(back.Year(), year);
      }
    }
  }
  const CDate after(CDate(28, 2, 2003).i() + 1);
  EXPECT_EQ(Printed(after), "01/03/03");
  const CDate leap(CDate(28, 2, 2004).i() + 1);
  EXPECT_EQ(Printed(leap), "29/02/04");
}

TEST_F(Dates, TodayAndTime) {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  const CDate today;
  // The date may roll over between the two readings of the clock only at midnight.
  EXPECT_LE(std::abs(today.i() - CDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900).i()),
            1);
  char text[kDateTimeTextSize];
  today.GetTime(text);
  EXPECT_EQ(strlen(text), 24u);  // "Wed Jun 30 21:49:08 1993", no line feed

  // Only the default constructor and Date-to-Date assignment fill the time text.
  char copied[kDateTimeTextSize];
  // The copy has the same date but an empty time text.
  CDate(today).GetTime(copied);
  EXPECT_STREQ(copied, "");
  CDate assigned(1, 1, 2000);
  // The cast selects the assignment of the base class, which is how values of unknown type are
  // assigned; it has to recognise a date on the right and copy the time text as well.
  static_cast<CType&>(assigned) = today;
  assigned.GetTime(copied);
  EXPECT_STREQ(copied, text);
  EXPECT_EQ(assigned.compare(today), 0);

  // Assigning a number is reported and leaves the date as it was, which the comparison afterwards
  // confirms.
  EXPECT_EQ(StderrOf([&] { static_cast<CType&>(assigned) = CLong(3); }),
            "Run Time Error : Types or sizes of objects are not the same\n");
  EXPECT_EQ(assigned.compare(today), 0);
}

TEST_F(Dates, EmptyCopyAndOutput) {
  EXPECT_EQ(CDate(0, 0, 0).empty(), 1);
  // A year alone is enough to make a date count as not empty.
  EXPECT_EQ(CDate(0, 0, 1).empty(), 0);
  EXPECT_EQ(CDate(1, 2, 3).value(), 0.0);
  EXPECT_NE(CDate(1, 2, 2003).compare(CDate(2, 2, 2003)), 0);

  CDate date(1, 2, 2003);
  date.SetVarName("d");
  std::unique_ptr<CType> copy(date.copy());
  EXPECT_EQ(copy->compare(date), 0);
  EXPECT_STREQ(copy->GetVarName(), "d");

  // The result 3 counts the fields, not the bytes. Day, month and year take four bytes each, low
  // byte first: 2003 is 7 * 256 + 211, or D3 07. The length 12 is given because the text contains
  // zero bytes.
  EXPECT_EQ(WrittenBytes([&](FILE* f) { EXPECT_EQ(date.Write(f), 3); }),
            std::string("\x01\0\0\0\x02\0\0\0\xD3\x07\0\0", 12));
  EXPECT_EQ(WrittenBytes([&](FILE* f) { EXPECT_EQ(date.Writeb(f, "INT16"), 3); }),
            std::string("\x01\0\x02\0\xD3\x07", 6));
  EXPECT_EQ(date.GetVariant().GetType(), "long");
}
