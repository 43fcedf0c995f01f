// Bringing forward a page of one of the frame's notebooks by its caption.
#pragma once

class wxBookCtrlBase;

// Selects the page of book captioned caption (translated), when there is one; nothing without
// a book or a caption.
void ShowBookPage(wxBookCtrlBase* book, const char* caption);
