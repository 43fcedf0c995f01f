// How the preprocessor finds the files that #include and #use name.
#pragma once
#include <string>

#include "script/ZeltExport.h"

// True when the header exists under its own name (relative to the current folder, or absolute)
// or in one of the include paths, tried in order; its path goes to found when given. Names
// written with '\\' between folders are read with this platform's separator.
ZELT_API bool SearchIncludeFile(const char* name, std::string* found = nullptr);
ZELT_API bool FindIncludeFile(const char* name);

// Position of the first '.' of name, -1 when there is none.
ZELT_API int FindDot(const char* name);

// Room of the path of a library named by #use, terminator included.
constexpr int kMaxUseName = 260;

// The file name #use hands to the library manager: the name as written, with ".dll" appended
// when it has no '.' (the manager maps ".dll" onto this platform's library suffix). Empty when
// the result would not fit kMaxUseName.
ZELT_API std::string UseLibraryName(const char* written);
