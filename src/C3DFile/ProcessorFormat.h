// Number conventions of the machines that wrote capture files. A C3D file names its own in the
// parameter section: 1 Intel (little-endian IEEE), 2 DEC (VAX F floats, little-endian
// integers), 3 SGI/MIPS (big-endian IEEE). Words are passed as read little-endian from the
// file (first byte = low byte); byte arrays in file order.
#pragma once
#include <cstdint>

enum TProcessor { kProcessorIntel = 1, kProcessorDec = 2, kProcessorSgi = 3 };

// The 16-bit word in native order (swapped for SGI/MIPS).
uint16_t ConvertWord(uint16_t word, int processor);
// A 32-bit integer stored as two words, the first being the low half for every processor.
int32_t ConvertIntWords(uint16_t first, uint16_t second, int processor);
// The float whose four bytes b0 b1 b2 b3 were read as the words first = b0 b1, second = b2 b3.
// 0.0 for an unknown processor code.
float ConvertFloatWords(uint16_t first, uint16_t second, int processor);
float ConvertFloat(const char bytes[4], int processor);
// The high and low 16 bits of the value's IEEE pattern (written low first, they give the
// little-endian float).
void SplitFloat(float value, uint16_t* high, uint16_t* low);
// The 6-byte real of older capture files: byte 0 the exponent (bias 129, 0 for the value 0),
// bytes 1..5 the mantissa lowest first, sign in bit 7 of byte 5. Kept to single precision.
float Real48ToFloat(const uint8_t bytes[6]);
// The four bytes of the two words in file order and a terminating 0: a C3D header event label.
void MakeHeaderLabel(char out[5], uint16_t first, uint16_t second);
