// The modal questions of a script (alert, confirm, prompt). Each is a replaceable function so
// that tests answer them without a modal window; the defaults show the toolkit's boxes without
// a parent window.
#pragma once

#include <wx/string.h>

#include <functional>

// Returns wxOK, wxYES or wxNO (the style holds the buttons and the icon).
using JSMessageQuestion =
    std::function<int(const wxString& text, const wxString& caption, long style)>;
JSMessageQuestion& JSMessagePrompt();

// Returns the entered text, empty when cancelled.
using JSTextQuestion = std::function<wxString(const wxString& message, const wxString& caption,
                                              const wxString& defaultText)>;
JSTextQuestion& JSTextPrompt();
