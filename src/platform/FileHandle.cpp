/*
 * Opens C streams straight into their owner; a null path never reaches fopen.
 */
#include "platform/FileHandle.h"

namespace platform {

FileHandle OpenFile(const char* path, const char* mode) {
  return FileHandle(path ? fopen(path, mode) : nullptr);
}

}  // namespace platform
