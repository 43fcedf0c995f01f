// The significant-digit text form of a Real, shared by the value printer and the text form of
// the number writer: general notation (decimal when the exponent allows, else exponential) in
// the C locale, like the C runtime's gcvt.
#pragma once

#include <cstddef>

#include "script/ZeltExport.h"

// Most significant digits a double carries; more would only print noise.
constexpr int kMaxSignificantDigits = 17;

// The engine's number format brought into 1..kMaxSignificantDigits: any integer may be stored
// as the format, but the texts are built with digits that the buffers have room for.
ZELT_API int ClampDigits(int digits);

// Writes x with ClampDigits(digits) significant digits into buffer (size bytes, always
// terminated when size > 0) and returns the length of the text written.
ZELT_API int FormatSignificant(double x, int digits, char* buffer, size_t size);
