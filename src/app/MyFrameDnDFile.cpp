/*
 * Tries the dropped paths one by one with import flag 0, as the open command does.
 */
#include "app/MyFrameDnDFile.h"

#include "app/MyFrame.h"

bool MyFrameDnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
  for (const wxString& file : files)
    if (m_frame->OpenFile(file, 0)) break;
  return true;
}
