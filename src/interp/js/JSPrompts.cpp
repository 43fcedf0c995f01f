/*
 * Holds the two replaceable question functions in function-local statics, handed out by reference
 * so that an assignment lasts for the rest of the process.
 */
#include "interp/js/JSPrompts.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

JSMessageQuestion& JSMessagePrompt() {
  static JSMessageQuestion prompt = [](const wxString& text, const wxString& caption, long style) {
    return wxMessageBox(text, caption, style, nullptr);
  };
  return prompt;
}

JSTextQuestion& JSTextPrompt() {
  static JSTextQuestion prompt = [](const wxString& message, const wxString& caption,
                                    const wxString& defaultText) {
    // The last argument centres the dialog.
    return wxGetTextFromUser(message, caption, defaultText, nullptr, wxDefaultCoord, wxDefaultCoord,
                             true);
  };
  return prompt;
}
