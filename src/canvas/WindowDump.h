// Window dumps: the pixels of the current GL read buffer written as an uncompressed image file,
// without wx. The format code's magnitude picks the layout, its sign the row order: positive
// writes GL's rows as they come (bottom of the picture first), negative from the top row down;
// the headers are the same for both signs.
//
//   1  TGA 24 bits     11 TGA 32 bits     12 TGA RLE 24 bits     13 TGA RLE 32 bits   ("tga")
//   2  binary PPM ("ppm")                 3  SGI-style header and RGB ("rgb")
//   4  raw grey bytes ("raw")             8  raw RGB bytes ("raw")
//   5  big-endian TIFF, RGB ("tif")       6  EPS colour, 7 EPS grey ("eps")
//   9  BMP 24 bits, rows padded to 4 bytes ("bmp")
#pragma once

#include <cstdio>
#include <string>

// The number of the next numbered dump, shared by every canvas of the process.
extern unsigned WindowDumpCounter;

// Reads width x height pixels from (0, 0) of the current read buffer and writes
// "<name>.<extension>" ("L_" and "R_" before the file name for a stereo pair, the right one read
// from GL_BACK_RIGHT; the read buffer is restored afterwards). An empty name numbers the file
// "%04d" from WindowDumpCounter, skipping names that exist. A file is replaced only once it was
// written whole. False, with a line on stderr, when memory or a file fails; false without a
// word for a format code outside the table or a negative size. The counter goes up after every
// successful dump.
bool WindowDump(const std::string& name, int width, int height, int format, bool stereo);

// Writes header, pixels (RGBA bytes, bottom row first, rows packed) and trailer of format to an
// open stream. Write errors are left in the stream's error state.
void WriteBitmap(std::FILE* file, const unsigned char* pixels, int width, int height, int format);
