// Files dropped on the main frame go to its open dispatcher, in the order they were dropped,
// until the first one that opens.
#pragma once

#include <wx/dnd.h>

class MyFrame;

class MyFrameDnDFile : public wxFileDropTarget {
 public:
  explicit MyFrameDnDFile(MyFrame* frame) : m_frame(frame) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

 private:
  MyFrame* m_frame;
};
