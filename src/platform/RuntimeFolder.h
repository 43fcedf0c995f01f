// The user's private run-time folder ($XDG_RUNTIME_DIR), where the program keeps what only this
// user's own processes may reach: the single-instance lock and the hand-over socket. It is used
// only after checking that it is what it claims to be.
#pragma once
#include <string>

namespace platform {

// The folder named by XDG_RUNTIME_DIR, when that is an absolute path to a real folder (not a
// symbolic link) owned by this user and closed to everyone else (mode 0700). Otherwise empty,
// with the reason in *why.
std::string UserRuntimeFolder(std::string* why);

// The same checks for any folder: true when path is a folder of this user with mode 0700.
bool IsPrivateFolder(const std::string& path, std::string* why);

}  // namespace platform
