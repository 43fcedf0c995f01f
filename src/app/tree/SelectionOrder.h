// The markers picked in a motion view, put in the order the user picked them.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>

// A stable sort of the markers on their selection numbers (1 for the marker picked first), each
// marker's file moving with it. Numbers restart in every trial of a view, so markers of two
// trials with equal numbers keep the view's order (main trial first); a gap left in the numbers
// by an unpicked marker changes nothing but the numbers' values.
void OrderBySelection(wxArrayInt& markers, const wxArrayInt& numbers, wxArrayString& files);
