// The one owner of an open C stream: the file is closed when its handle goes, on every return
// path of a reader.
#pragma once
#include <cstdio>
#include <memory>

namespace platform {

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

using FileHandle = std::unique_ptr<FILE, FileCloser>;

// Opens path with fopen's mode; an empty handle when path is null or the file cannot be opened.
FileHandle OpenFile(const char* path, const char* mode);

}  // namespace platform
