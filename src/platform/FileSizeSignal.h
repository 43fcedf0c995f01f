// A write past the user's file-size limit (ulimit -f) sends the process SIGXFSZ, whose default
// ends the program on the spot, without a word and with the unsaved work. With the signal caught
// the write fails with EFBIG instead ("File too large"), which every save reports and survives.
#pragma once

namespace platform {

// Catches SIGXFSZ with a handler that does nothing, for the whole process. A handler rather than
// an ignored signal: programs started from this one get the default back when they start.
void FailWritesPastFileSizeLimit();

}  // namespace platform
