// Force plates of a track (CalFile.cpp): the groups of six force channels found by their
// labels and the plate blocks of a ".cal" calibration file while they are read.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class TC3DData;

// ---- Force-channel groups ----
// A group is six 1-based analog channel numbers in the order FX, FY, FZ, MX, MY, MZ.
using PlateChannelGroups = std::vector<std::vector<uint16_t>>;

// 1-based position of the first label whose upper-case form equals name; -1 when none.
int FindLabelIndex(const std::string& name, const std::vector<std::string>& labels);
// Appends one group when every name is found at a position within 1 .. channelCount.
void MatchChannelGroup(PlateChannelGroups& groups, const std::vector<std::string>& labels,
                       const std::vector<std::string>& names, int channelCount);
// The stems as they are, each followed by a digit 0..8, then with a digit 0..9 after their first
// letter.
void FindPlateChannelGroups(PlateChannelGroups& groups, const std::vector<std::string>& labels,
                            const char* const* stems, int stemCount, int channelCount);
// prefix + stem, then prefix + digit 0..8 + stem.
void FindPrefixedPlateChannelGroups(PlateChannelGroups& groups,
                                    const std::vector<std::string>& labels,
                                    const std::string& prefix, const char* const* stems,
                                    int stemCount, int channelCount);
// Every group of a trial's analog labels, in the order plate blocks use them.
PlateChannelGroups FindTrialPlateGroups(TC3DData& trial);

// ---- Calibration blocks ----
// One block of a ".cal" file while it is read.
struct TCalPlate {
  double size[3] = {};
  std::vector<double> matrix;  // rows x cols, row-major
  int rows = 0;
  int cols = 0;
  double origin[3] = {};
  double centre[3] = {};
  double rotation[3][3] = {};
  // Turns the row-major matrix into its transpose (rows and cols swapped).
  void Transpose();
};

// The numbers at the start of line, as many as found (at most max); rest (when given) receives
// whether anything but white space follows them.
int ParseNumbers(const std::string& line, double* out, int max, bool* rest = nullptr);
// Reads one line and extracts count numbers from it; false when one of them is missing.
bool ReadNumberLine(double* out, int count, std::istream& in);
// Replaces each corner (x, y, z) by rotation x (x, y, z), the rotation given row by row.
void RotatePlateCorners(double corners[12], const double rotation[9]);
