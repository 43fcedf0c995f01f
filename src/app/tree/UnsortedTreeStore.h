// The item store of the workspace trees: items stay in the order they are added. The toolkit's
// own store asks the view to keep every container sorted by position, and answers each
// comparison by searching the container, so that filling a container of n items costs in the
// order of n² searches (a 500-marker trial took a tenth of a second to list).
#pragma once

#include <wx/dataview.h>

class UnsortedTreeStore : public wxDataViewTreeStore {
 public:
  bool HasDefaultCompare() const override { return false; }
};
