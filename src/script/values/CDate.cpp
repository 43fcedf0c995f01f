/*
 * Keeps a date as three integers and turns it into text, little-endian file bytes or a running day
 * number, and reads it back from text and day numbers. The fields stay in day, month, year order;
 * MonthIsFirst swaps the first two only where numbers or text come in or go out. From day 1 on,
 * set() and i() undo each other through the same day-count helpers, so a change to one has to be
 * matched in the other.
 */
#include "script/values/CDate.h"

#include <time.h>

#include <cstring>
#include <istream>
#include <ostream>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"
#include "platform/TextCase.h"
#include "script/files/ScriptFiles.h"

int32_t CDate::MonthIsFirst = 0;

namespace {

bool IsLeap(int64_t y) {
  return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

// Days before month m in a year with a 30-day February.
int64_t MonthDays(int64_t m) {
  // Integer division spreads the 30 and 31 day months: m = 1, 2, 3 and 12 give 0, 31, 61 and 336.
  return (m * 3057 - 3007) / 100;
}

// Days of the years 1..y.
int64_t YearDays(int64_t y) {
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// One part of the printed date.
void PrintPart(std::ostream& out, int v) {
  if (v == 0)
    out << "  ";
  else if (v > 0 && v < 10)
    out << '0' << v;
  else
    out << v;
}

// Skips blanks, drops one leading '0', then reads a decimal integer (0 when none).
int32_t ReadDatePart(std::istream& in) {
  char c = 0;
  // A character other than 0 goes back so that the number is read whole; 05 and 5 both give 5.
  if (in >> c && c != '0') in.putback(c);
  int32_t v = 0;
  in >> v;
  return v;
}

}  // namespace

CDate::CDate() : CType(kTypeDate) {
  const time_t now = time(nullptr);
  struct tm local;
  // When the local time cannot be had, the date stays empty.
  if (!localtime_r(&now, &local)) return;
  dmy_[0] = local.tm_mday;
  dmy_[1] = local.tm_mon + 1;
  dmy_[2] = local.tm_year + 1900;
  char text[64];
  if (asctime_r(&local, text)) {
    text[strcspn(text, "\n")] = 0;
    platform::CopyBounded(time_, sizeof time_, text);
  }
}

CDate::CDate(int first, int second, int year) : CType(kTypeDate) {
  dmy_[0] = MonthIsFirst ? second : first;
  dmy_[1] = MonthIsFirst ? first : second;
  dmy_[2] = year;
}

CDate::CDate(int32_t dayNumber) : CType(kTypeDate) {
  set(dayNumber);
}

// time_ is left out and starts empty, so copy(), which uses this constructor, drops the time text
// as well.
CDate::CDate(const CDate& other) : CType(other) {
  memcpy(dmy_, other.dmy_, sizeof dmy_);
}

CDate& CDate::operator=(const CDate& other) {
  // memmove allows for self-assignment, where both ranges are the same.
  memmove(dmy_, other.dmy_, sizeof dmy_);
  memmove(time_, other.time_, sizeof time_);
  return *this;
}

CType& CDate::operator=(const CType& other) {
  // The typed pointer makes the assignment choose the CDate overload; with a CType argument it
  // would call itself again.
  if (const CDate* date = dynamic_cast<const CDate*>(&other)) return *this = *date;
  return CType::operator=(other);
}

CType* CDate::copy() const {
  return CopyMarks(new CDate(*this));
}

void CDate::print(std::ostream& out) const {
  const int first = MonthIsFirst ? dmy_[1] : dmy_[0];
  const int second = MonthIsFirst ? dmy_[0] : dmy_[1];
  PrintPart(out, first);
  out << '/';
  PrintPart(out, second);
  out << '/';
  PrintPart(out, dmy_[2] % 100);
}

void CDate::printstr(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  const int first = MonthIsFirst ? dmy_[1] : dmy_[0];
  const int second = MonthIsFirst ? dmy_[0] : dmy_[1];
  platform::SnprintfC(buffer, size_t(size), "%d %d %d", first, second, dmy_[2]);
}

void CDate::get(std::istream& in) {
  int32_t parts[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      char separator = 0;
      in >> separator;
    }
    parts[k] = ReadDatePart(in);
  }
  // 05 becomes 1905, while 0 stays 0 so that an empty date can be read back.
  if (parts[2] < 100 && parts[2] != 0) parts[2] += 1900;
  dmy_[0] = MonthIsFirst ? parts[1] : parts[0];
  dmy_[1] = MonthIsFirst ? parts[0] : parts[1];
  dmy_[2] = parts[2];
}

int CDate::Write(FILE* file) const {
  if (!file) return 0;
  unsigned char bytes[12];
  for (int k = 0; k < 3; ++k)
    platform::StoreI32(bytes + 4 * k, dmy_[k], platform::ByteOrder::Little);
  // Counts whole integers, so a complete write returns 3.
  return fwrite(bytes, 4, 3, file);
}

int CDate::Writeb(FILE* file, const char* format) const {
  int written = 0;
  for (int k = 0; k < 3; ++k) written += _WriteInt(file, format, dmy_[k]);
  return written;
}

void CDate::set(int32_t dayNumber) {
  const int64_t n = dayNumber;
  // The average year of 146097 / 400 days gives a first guess; the loop then steps up to the year
  // that contains n.
  int64_t y = n * 400 / 146097;
  while (YearDays(y) < n) ++y;
  int64_t d = n - YearDays(y - 1);
  // Fits the day of the year to the 30-day February: days after 59 move up by 2 in a common year
  // and by 1 in a leap year, except 29 February, which stays at 60. Day 730180 gives year 2000 and
  // d = 61, moved to 62, which is 1 March.
  if (d > 59) {
    d += 2;
    if (IsLeap(y)) d -= d > 62 ? 1 : 2;
  }
  const int64_t month = (d * 100 + 3007) / 3057;
  dmy_[2] = int32_t(y);
  dmy_[1] = int32_t(month);
  dmy_[0] = int32_t(d - MonthDays(month));
}

int32_t CDate::i() const {
  const int64_t day = dmy_[0], month = dmy_[1], year = dmy_[2];
  int64_t n = MonthDays(month) + day;
  // Takes back the days that the 30-day February adds. 1 March 2000 is 61 + 1 - 1 = 61, plus
  // 730119 for the years up to 1999, so 730180.
  if (month > 2) n -= IsLeap(year) ? 1 : 2;
  return int32_t(n + YearDays(year - 1));
}

void CDate::GetTime(char* buffer) const {
  if (buffer) platform::CopyBounded(buffer, kDateTimeTextSize, time_);
}
