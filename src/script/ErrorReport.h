// One compile or link error handed to the host, which allocates an array of them.
#pragma once
#include <cstdint>

struct TErrorReport {
  int32_t line;
  int32_t pos;  // column
  char file[1024];
  char message[80];
  char flag;  // 0 error, non-zero warning; the engine always writes 0
};
