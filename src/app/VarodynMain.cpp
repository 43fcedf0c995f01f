// The program: the application object of the app library, started by wx once the process's
// locale is set, so that the toolkit reads the command line's file names in the user's encoding.
#include <wx/app.h>

#include "app/MyApp.h"
#include "app/desktop/AppStartUp.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv) {
  PrepareProgramProcess();
  return ProgramExitStatus(wxEntry(argc, argv));
}
