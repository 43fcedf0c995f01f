// A stream buffer that shows what a standard stream writes in a text control, a line at a time.
// The bytes are UTF-8: a character whose bytes arrive in two writes is held back until it is
// whole, and a line that is not UTF-8 is read as Latin-1 (platform/Text8.h). A line reaches the
// control when its newline is written or the stream is flushed; appending whole lines keeps a
// megabyte of output well under a second, where appending byte by byte takes seconds and cuts
// multi-byte characters in two.
//
// The control may go before the stream is handed back (a page closed): from then on the text
// goes to the fallback buffer, the one the stream used before. GUI thread only.
#pragma once

#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <streambuf>
#include <string>

class TextCtrlStreamBuf : public std::streambuf {
 public:
  TextCtrlStreamBuf(wxTextCtrl* control, std::streambuf* fallback);
  // Nothing pending is written here: the owner flushes before it lets the control go.
  ~TextCtrlStreamBuf() override = default;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  // Appends the pending bytes up to `end` (all of them when they end in a whole character).
  void Emit(size_t end);
  // Length of the pending bytes without a last character that is still missing bytes.
  size_t WholeCharacters() const;

  wxWeakRef<wxTextCtrl> m_control;
  std::streambuf* m_fallback;
  std::string m_pending;
};
