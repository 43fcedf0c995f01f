// The About box: the information it shows, built where a test can read it, and the function that
// shows it, replaceable so that tests see the box's contents without a modal window.
#pragma once

#include <wx/aboutdlg.h>

#include <functional>

// Name, version, web site and the description with the versions of the script languages and of
// the libraries the running program is linked with.
wxAboutDialogInfo MakeAboutInfo();

// Shows the information with no parent window; the default is the toolkit's about box.
using AboutPresenter = std::function<void(const wxAboutDialogInfo& info)>;
AboutPresenter& AboutBoxPrompt();
