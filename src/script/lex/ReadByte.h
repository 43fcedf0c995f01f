// One character from a source stream, as std::istream::get() gives it (end of stream: EOF,
// with eofbit and failbit set) but straight from the stream buffer: the lexer reads every
// character of the source one at a time, and get() builds a sentry object for each.
#pragma once

#include <istream>
#include <string>

inline int ReadByte(std::istream& in) {
  const auto c = in.rdbuf()->sbumpc();
  if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit | std::ios::failbit);
  return c;
}
