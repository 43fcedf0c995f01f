// A later launch of the program as far as the single instance goes, for the tests: the same
// decision and hand-over as start-up, with the busy message printed instead of shown.
//   handover_client <settings file> [file...]
// Prints "busy: <message>" when the running window refused, "handed over" when the file went to
// it, "own window" (with "serving" when this process took the lock and made the server) when a
// launch would run a window of its own.
//   handover_client --window
// The running window instead, in a process of its own that a test can stop and continue: takes
// the lock, serves hand-overs with the program's server, prints "serving" once it listens and
// "opened <path>" for each file it opens (each hand-over is taken), and ends on SIGTERM.
#include <signal.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/desktop/AppStartUp.h"
#include "app/desktop/SingleInstance.h"
#include "app/desktop/stServer.h"
#include "platform/ProcessLocale.h"

namespace {

volatile std::sig_atomic_t ended = 0;

int RunWindow() {
  std::signal(SIGTERM, [](int) { ended = 1; });
  SingleInstance instance;
  if (instance.Claim() != SingleInstance::Role::Running) return 3;
  stServer server([](const std::string& path) -> HandOverTaking {
    return [path] { std::cout << "opened " << path << std::endl; };
  });
  if (!server.Create(instance.SocketPath())) return 4;
  std::cout << "serving" << std::endl;
  while (!ended) {
    wxTheApp->ProcessPendingEvents();
    usleep(5000);
  }
  wxTheApp->ProcessPendingEvents();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseUserTextLocale();
  if (argc == 2 && std::strcmp(argv[1], "--window") == 0) {
    // The server answers through the application's event queue, as in the program.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 2;
    const int status = RunWindow();
    wxEntryCleanup();
    return status;
  }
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
