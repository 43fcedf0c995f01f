#include "app/desktop/AppStartUp.h"

#include <wx/bitmap.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/splash.h>

#include <cstdio>

#include "app/MyApp.h"
#include "app/desktop/FileAssociations.h"
#include "platform/ProcessLocale.h"

void DeclareCommandLine(wxCmdLineParser& parser) {
  parser.AddParam(_("Input File"), wxCMD_LINE_VAL_STRING,
                  wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

wxString FirstExistingFile(const wxArrayString& arguments) {
  for (const wxString& argument : arguments)
    if (wxFileName::FileExists(argument)) return argument;
  return wxString();
}

wxSplashScreen* ShowSplash(wxWindow* parent, const wxString& installDir) {
  const wxString path = installDir + wxFileName::GetPathSeparator() + "header.png";
  if (!wxFileName::FileExists(path)) return nullptr;
  wxLogNull quiet;
  wxImage picture;
  if (!picture.LoadFile(path, wxBITMAP_TYPE_PNG) || !picture.IsOk()) return nullptr;
  return new wxSplashScreen(wxBitmap(picture), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 6000,
                            parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}

void CheckAssociationsAtStartUp() {
  if (GetCheckAssociations()) MyApp::CheckAssociations();
}

void InitProgramLocale(wxLocale& locale) {
  {
    wxLogNull quiet;
    if (!locale.Init(wxLANGUAGE_DEFAULT))
      std::fputs("This language is not supported by the system.\n", stdout);
  }
  wxLocale::AddCatalogLookupPathPrefix(".");
  locale.AddCatalog("Varodyn");
  platform::KeepNumbersAndTextLocale();
}
