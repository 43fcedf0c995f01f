/*
 * Turns a colour index into a wxColour through a table of 256 entries. The first call builds the
 * table, mostly from hue, saturation and value; later calls only bring the index into range and
 * look it up.
 */
#include "shape/ACIColour.h"

#include <array>
#include <cmath>

namespace {

struct Rgb {
  unsigned char r, g, b;
};

// HSV to RGB, each component rounded down. Hues are multiples of 15 degrees, saturations 1 or
// 0.5 and values whole numbers, so every product is exact in binary and rounds down as written.
Rgb FromHsv(double hue, double saturation, double value) {
  const int sector = static_cast<int>(hue / 60);
  const double f = hue / 60 - sector;
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                            {p, q, value}, {t, p, value}, {value, p, q}};
  const double* c = rgb[sector % 6];
  auto down = [](double x) { return static_cast<unsigned char>(std::floor(x)); };
  return {down(c[0]), down(c[1]), down(c[2])};
}

std::array<Rgb, 256> MakeTable() {
  std::array<Rgb, 256> table{};
  const Rgb named[10] = {{255, 255, 255}, {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                         {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                         {128, 128, 128}, {192, 192, 192}};
  for (int i = 0; i < 10; ++i) table[i] = named[i];
  const double values[5] = {255, 204, 153, 127, 76};
  // The tens pick the hue and the last digit the shade: 57 has hue 15 * 4 = 60, saturation 0.5 and
  // value 127, which FromHsv turns into 127, 127, 63.
  for (int i = 10; i < 250; ++i) {
    const int offset = (i - 10) % 10;
    table[i] = FromHsv(15.0 * ((i - 10) / 10), offset % 2 ? 0.5 : 1.0, values[offset / 2]);
  }
  const unsigned char greys[6] = {51, 91, 132, 173, 214, 255};
  for (int i = 0; i < 6; ++i) table[250 + i] = {greys[i], greys[i], greys[i]};
  return table;
}

}  // namespace

wxColour ACIColourToRGB(int col) {
  static const std::array<Rgb, 256> table = MakeTable();
  // The lower bound keeps INT_MIN from being negated, which would overflow; -256 and below become
  // colour 7.
  if (col < 0 && col >= -255) col = -col;
  if (col < 0 || col > 255) col = 7;
  const Rgb& c = table[col];
  return wxColour(c.r, c.g, c.b);
}
