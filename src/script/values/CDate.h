// CDate: a calendar date (day, month, year; all 0 for an empty date) with a time text that only
// the default constructor (the local clock) and Date-to-Date assignment fill.
//
// Day numbers count in the proleptic Gregorian calendar from 1 for 1 January of year 1.
// MonthIsFirst (0 at load) makes the three-number constructor, the parser and both text forms
// take the month before the day.
#pragma once

#include <cstdint>

#include "script/values/CType.h"

constexpr int kDateTimeTextSize = 40;

class ZELT_API CDate : public CType {
 public:
  // Today's local date, with the local time in the asctime layout (no final line feed).
  CDate();
  // day = first and month = second, or the other way round when MonthIsFirst is set.
  CDate(int first, int second, int year);
  explicit CDate(int32_t dayNumber);
  CDate(const CDate& other);
  CDate& operator=(const CDate& other);

  const void* data() const override { return dmy_; }
  int size() const override { return 12; }
  void* ptr() override { return dmy_; }
  // From a Date: day, month, year and the time text. Other kinds fail as in CType.
  CType& operator=(const CType& other) override;
  CType* copy() const override;
  // dd/mm/yy: two digits a part, a leading 0 below 10, two blanks for a part that is 0.
  void print(std::ostream& out) const override;
  // "day month year" (month first when MonthIsFirst is set).
  void printstr(char* buffer, int size) const override;
  // Three numbers with one separator character between them, as in 12/05/2005; a year below
  // 100 other than 0 is taken as 19yy.
  void get(std::istream& in) override;
  const char* name() const override { return "Date"; }
  int type() const override { return kTypeDate; }
  int empty() const override { return dmy_[0] == 0 && dmy_[1] == 0 && dmy_[2] == 0; }
  // Day, month and year as 4 bytes each.
  int Write(FILE* file) const override;
  int Writeb(FILE* file, const char* format) const override;

  // Sets the date from a day number.
  void set(int32_t dayNumber);
  // The day number of the date.
  int32_t i() const;
  // Copies the time text into buffer (kDateTimeTextSize bytes) when it is not null.
  void GetTime(char* buffer) const;

  int Day() const { return dmy_[0]; }
  int Month() const { return dmy_[1]; }
  int Year() const { return dmy_[2]; }

  static int32_t MonthIsFirst;

 private:
  int32_t dmy_[3] = {0, 0, 0};
  char time_[kDateTimeTextSize] = {};
};
