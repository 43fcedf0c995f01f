// Starting the companion script tool: a replaceable function, so that tests see the arguments
// without starting a program. The default starts it without waiting, the program first, each
// argument passed as it stands (no command line is parsed, so a blank or a quote in a path
// cannot split or change it).
#pragma once

#include <wx/arrstr.h>

#include <functional>

using CompanionLauncher = std::function<void(const wxArrayString& argv)>;
CompanionLauncher& CompanionLaunch();
