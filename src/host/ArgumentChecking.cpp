/*
 * Holds one process-wide switch, off until SetHostCheckArguments turns it on.
 */
#include "host/ArgumentChecking.h"

namespace {

bool checkArguments = false;

}  // namespace

bool GetHostCheckArguments() {
  return checkArguments;
}

void SetHostCheckArguments(bool on) {
  checkArguments = on;
}
