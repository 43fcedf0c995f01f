// The process's C locale: the user's language and text encoding, but numbers always with "." so
// that every number the program reads or writes means the same for every user. Nothing of the
// user's own settings is changed.
#pragma once

namespace platform {

// Takes the user's locale for everything but numbers, keeps LC_NUMERIC "C", and falls back to
// "C.UTF-8" for LC_CTYPE when the user's text encoding is not UTF-8 (file names are UTF-8 here).
// Called before the toolkit starts, so that it reads the command line in that encoding, and again
// after the toolkit's locale is set up.
void UseUserTextLocale();

// After a library set the whole locale: numbers back to "C", text back to UTF-8 if needed.
void KeepNumbersAndTextLocale();

}  // namespace platform
