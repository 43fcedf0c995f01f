// What the track readers (.trb, .trc) and the analog files read with them (.anc, binary block)
// share: line splitting, the size check of a matrix asked for by a file, and analog channels
// appended to a trial. The readers themselves are TDataFile members; ReadTrackFile
// (TrackFiles.cpp) runs them, and they use these helpers only.
#pragma once
#include <string>
#include <vector>

class Matrix2D;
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
void AppendAnalogBlock(TC3DData& trial, const Matrix2D& block,
                       const std::vector<std::string>& names, double rate);
