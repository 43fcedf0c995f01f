// The steps of the program's start-up that stand on their own (MyApp::OnInit runs them in order):
// the command line, the splash picture, the association question and the locale.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

class wxCmdLineParser;
class wxLocale;
class wxSplashScreen;
class wxWindow;

// Before the toolkit starts: its windows take the screen's own visual instead of one chosen for
// the toolkit's OpenGL drawing, which the program does not use (the 3D views draw through GLX
// themselves). With windows of that other visual over a 3D view, screen captures (xwd, import)
// show the dialogs and menus as black boxes. A GDK_GL the user set is kept.
void UseScreenVisualForWindows();

// Where no session bus can be reached (none named, none in the runtime folder, and no
// dbus-launch to start one), the desktop's settings store cannot keep what the toolkit's file
// chooser writes and says so on the terminal at each change ("failed to commit changes to
// dconf"): the toolkit then keeps its settings in memory, all they could be anyway. A settings
// backend the user chose is kept.
void KeepToolkitSettingsInMemoryWithoutABus();

// What main sets up for the whole process before the toolkit starts: the user's text locale,
// writes past the file-size limit that fail (and are said) instead of ending the program, the
// screen's visual for the windows, and the toolkit's settings where no bus keeps them.
void PrepareProgramProcess();

// The status a launch ends with when start-up made no window of its own: 0 once its file went to
// the running window, 1 when that window refused it or did not answer. Without it the toolkit
// ends every such launch with -1 (255), a failure to any shell or launcher.
void EndAtStartUp(int status);
// What main returns: the status start-up set, else the toolkit's own (toolkitStatus).
int ProgramExitStatus(int toolkitStatus);

// One optional, repeatable "Input File" parameter and nothing else: no help or verbose switch.
void DeclareCommandLine(wxCmdLineParser& parser);

// The first of the arguments (the program's name left out) that names an existing file, or
// empty; later ones are not looked at. A relative name comes back joined to the working folder.
wxString FirstExistingFile(const wxArrayString& arguments);

// The arguments (the program's name left out) whose bytes are not UTF-8 text, from the command
// line as the system keeps it (cmdline: arguments each ending in a zero byte, as in
// /proc/self/cmdline; read from there when not given). The toolkit cannot decode them, so they
// would otherwise be dropped without a word.
std::vector<std::string> UndecodableArguments(const std::string* cmdline = nullptr);
// "Unable to open the file named on the command line: its name is not UTF-8 text (<bytes>).",
// with the bytes escaped (translated).
wxString UndecodableArgumentMessage(const std::string& bytes);

// Shows installDir/"header.png" centred on the screen for 6000 ms over parent, when it exists
// and loads as a PNG picture; otherwise nothing, and nothing is said.
wxSplashScreen* ShowSplash(wxWindow* parent, const wxString& installDir);

// When "/environment/check_associations" is 1 (written as 1 when missing), asks about the file
// associations if one of the program's types no longer points at this executable.
void CheckAssociationsAtStartUp();

// The user's language for the program's texts, with the catalog "Varodyn" looked up under "."
// as well; "This language is not supported by the system.\n" on the standard output when the
// system lacks it. Numbers keep "." and text stays UTF-8 afterwards.
void InitProgramLocale(wxLocale& locale);
