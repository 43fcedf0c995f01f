/*
 * Sorts positions rather than the markers, so that one order rearranges markers and files alike.
 */
#include "app/tree/SelectionOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

void OrderBySelection(wxArrayInt& markers, const wxArrayInt& numbers, wxArrayString& files) {
  const size_t n = markers.size();
  if (n < 2 || numbers.size() != n) return;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Numbers 2, 1, 1 give the order 1, 2, 0: markers 7, 8, 9 become 8, 9, 7.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
  // A file list of another length is left as it is.
  const bool withFiles = files.size() == n;
  wxArrayInt sortedMarkers;
  wxArrayString sortedFiles;
  for (size_t i : order) {
    sortedMarkers.Add(markers[i]);
    if (withFiles) sortedFiles.Add(files[i]);
  }
  markers = sortedMarkers;
  if (withFiles) files = sortedFiles;
}
