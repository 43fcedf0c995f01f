// Files dropped on the main window from the desktop: opened in the order the desktop gives them,
// up to the first one that opens.
#pragma once

#include <wx/dnd.h>

class MyFrame;

class MyFrameDnDFile : public wxFileDropTarget {
 public:
  explicit MyFrameDnDFile(MyFrame* frame) : m_frame(frame) {}
  // Each file that fails reports itself; the drop always counts as accepted.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

 private:
  MyFrame* m_frame;  // not owned
};
