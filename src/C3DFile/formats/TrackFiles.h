// Helpers of the track readers (.trb, .trc) and of the analog (.anc, binary block) and
// calibration (.cal) files read with them. The readers themselves are TDataFile members.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class TC3DData;

// ---- Text lines ----
// The lines of a text; a line ends at a line feed, and a carriage return before it belongs to
// the line end. A text ending with a line feed has no empty last line.
std::vector<std::string> SplitLines(const std::string& text);

// ---- Sizes taken from a file ----
// Whether a matrix of rows x cols doubles may be built for a file of fileBytes bytes: it must be
// one a Matrix2D holds, and no larger than 256 doubles per byte of the file plus 1 Mi, so that a
// few hostile header bytes cannot ask for gigabytes.
bool MatrixFitsFile(long long rows, long long cols, long long fileBytes);

// ---- Analog channels appended to a trial ----
// Whether channels x samples at rate can join the trial's analog data: with analog data the
// rate must equal the trial's (widened to double) and the sample count its column count, and
// the total must stay within the trial's channel capacity; rate and samples must be positive.
bool AnalogBlockFits(TC3DData& trial, int channels, int samples, double rate);
// Appends the rows of block as new channels named names (ids = their 0-based rows), after
// AnalogBlockFits said yes. Existing values pass through single precision; the analog rate is
// set from rate when the trial had no analog data.
void AppendAnalogBlock(TC3DData& trial, const class Matrix2D& block,
                       const std::vector<std::string>& names, double rate);

// ---- ANC rows and keys ----
// A row of the analog text file: taken when line begins with key; a trailing carriage return
// and then one trailing tab are dropped, the first word and the character after it skipped, and
// the rest split at tabs into fields trimmed of blanks (empty fields remain).
bool SplitKeyRow(const std::string& line, const std::string& key, std::vector<std::string>& out);
// The text after key (which may stand anywhere in line) up to the next tab or the end.
std::string GetValueAfterKey(const std::string& line, const std::string& key, bool* found);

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
