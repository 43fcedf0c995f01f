// How the body-model editor runs a Zelt script (the Hanavan measurements of a new model): a
// replaceable function, so that tests and later hosts give their own; the default runs the file
// through the frame's script runner on the trial of the canvas given (the one the command acts
// on, not the last page's), without activating a page and keeping the markers.
#pragma once

#include <wx/string.h>

#include <functional>

class MyFrame;
class myGLCanvas;

// True when the script ran without error.
using ModelScriptRunner =
    std::function<bool(MyFrame& frame, const wxString& script, myGLCanvas* canvas)>;
ModelScriptRunner& ModelScriptRun();
