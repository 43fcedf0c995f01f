/*
 * Turns a double into text with a chosen number of significant digits, first forcing that number
 * into 1 to kMaxSignificantDigits.
 */
#include "script/values/NumberText.h"

#include <cstring>

#include "platform/Numbers.h"

int ClampDigits(int digits) {
  if (digits < 1) return 1;
  if (digits > kMaxSignificantDigits) return kMaxSignificantDigits;
  return digits;
}

int FormatSignificant(double x, int digits, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  platform::SnprintfC(buffer, size, "%.*g", ClampDigits(digits), x);
  // Counts what the buffer really holds, so a shortened text reports its shortened length.
  return int(strlen(buffer));
}
