// The text of the Time toolbar's speed box: the same "1.00x " before a trial, after one and
// after every move of the speed slider.
#pragma once

#include <wx/string.h>

inline wxString PlaySpeedText(double speed) {
  return wxString::Format("%1.2fx ", speed);
}
