// The "Check arguments" script option as the built-ins read it: whether a built-in given an
// argument of a type it does not handle reports it and fails, or yields its neutral value. It
// lives here rather than in the engine's user-error flag, which the engine clears before every
// built-in call. Set by the script settings; GUI thread only.
#pragma once

bool GetHostCheckArguments();
void SetHostCheckArguments(bool on);
