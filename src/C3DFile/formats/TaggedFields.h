// Low-level readers of the tagged binary fields that track files (.trb) and their binary analog
// blocks are made of, and the text-to-number conversion shared by the track, analog and
// calibration readers.
//
// Words are 16-bit little-endian; a 32-bit integer is two words, the high word first; counts
// and lengths are in 32-bit units. Each field reader reads a tag word first: when it differs
// from the expected tag only that word is consumed and the result is 0. Otherwise the result is
// the field's size in 32-bit units, counting the tag and count words as one; a field cut short
// by the end of the file also gives 0.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One 16-bit little-endian word; false at the end of the file.
bool ReadWord(FILE* file, uint16_t& out);

// Count word (must be 1), high word, low word: out = high x 65536 + low.
int ReadIntTag(int& out, FILE* file, int tag);
// Count word (must be 1), then a little-endian IEEE single.
int ReadFloatTag(float& out, FILE* file, int tag);
// High word, low word without a count word: out = high x 65536 + low (also used for the bits of
// a float).
int ReadWordPairTag(int& out, FILE* file, int tag);
// Signed count n, then 4n bytes; NUL bytes are removed at both ends. Result n + 1.
int ReadStringTag(std::string& out, FILE* file, int tag);
// Signed count n, then 2n words. Result n + 1.
int ReadShortArrayTag(std::vector<uint16_t>& out, FILE* file, int tag);
// Signed count n, then 4n bytes. Result n + 1.
int ReadByteArrayTag(std::vector<uint8_t>& out, FILE* file, int tag);

// The next length bytes as a string, embedded NULs kept; bytes past the end of the file are
// not part of it.
std::string ReadFixedString(FILE* file, size_t length);

// Length of the number at p in the form a stream accepts: [sign] digits, and for reals
// [sign] digits [. digits] [e [sign] digits] with at least one digit in the mantissa; 0 when
// there is none. White space is not skipped.
size_t NumberLength(const char* p, const char* end, bool real);

// One number of type T from the start of text, read the way a C++ stream reads it but always
// with '.' as the decimal separator: leading white space is skipped, characters after the
// number are ignored. Text of white space only leaves out unchanged; text that does not begin
// with a number of the type gives 0 ("nan" and "inf" are not numbers here). An integer beyond
// the type's range gives the nearest value the type holds.
// Instances: uint16_t, int, unsigned, size_t, float, double.
template <typename T>
void FromString(const std::string& text, T& out);
template <typename T>
void FromString(const char* begin, const char* end, T& out);
