/*
 * Returns a reference, so callers edit the shared list itself.
 */
#include "plot/SelectedValues.h"

wxArrayString& SelectedValues() {
  static wxArrayString lines;
  return lines;
}
