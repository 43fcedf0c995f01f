// A later launch of the program as far as the single instance goes, for the tests: the same
// decision and hand-over as start-up, with the busy message printed instead of shown.
//   handover_client <settings file> [file...]
// Prints "busy: <message>" when the running window refused, "handed over" when the file went to
// it, "own window" (with "serving" when this process took the lock and made the server) when a
// launch would run a window of its own.
#include <wx/fileconf.h>
#include <wx/init.h>

#include <cstdio>

#include "app/desktop/AppStartUp.h"
#include "app/desktop/SingleInstance.h"
#include "platform/ProcessLocale.h"

int main(int argc, char** argv) {
  platform::UseUserTextLocale();
  wxInitializer toolkit(argc, argv);
  if (!toolkit.IsOk() || argc < 2) return 2;
  wxArrayString arguments;
  for (int i = 2; i < argc; ++i) arguments.Add(wxString(argv[i]));
  wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(argv[1]), wxString(),
                      wxCONFIG_USE_LOCAL_FILE);
  const wxString input = FirstExistingFile(arguments);
  const std::vector<std::string> undecodable = UndecodableArguments();
  const std::string handed =
      !input.empty() || undecodable.empty() ? input.utf8_string() : undecodable.front();
  bool busy = false;
  std::unique_ptr<SingleInstance> instance;
  wxString unguarded;
  const bool ownWindow = KeepSingleInstance(
      &config, handed, &instance,
      [&] {
        busy = true;
        std::printf("busy: %s\n", static_cast<const char*>(BusyInstanceMessage().utf8_str()));
      },
      &unguarded);
  if (ownWindow)
    std::printf("own window%s\n", instance && instance->Serving() ? " serving" : "");
  else if (!busy)
    std::printf("handed over\n");
  return 0;
}
