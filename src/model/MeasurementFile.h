// The subject's anthropometric measurement file: raw little-endian doubles, a marker value
// 1234.56789 first, then the measurements (41 for one side, or both sides in larger files).
#pragma once

constexpr double kMeasurementFileMarker = 1234.56789;
// Measurements of a one-sided file; index 40 is the body mass.
constexpr int kMeasurementCount = 41;

// Reads the measurements at path. Returns a new array of *count doubles (the caller delete[]s
// it), or null when the file cannot be opened (count untouched) or does not start with the marker
// (*count already set). *count is 41 for a file shorter than 344 bytes, otherwise the number of
// whole doubles after the marker. Values that a short file does not hold read 0.
double* ReadMeasurementFile(const char* path, int* count);
