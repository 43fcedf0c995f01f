// A library an extension depends on, with an entry point of the name an extension may lack.
extern "C" __attribute__((visibility("default"))) const char* GetHelpFile() {
  return "not-the-extension.html";
}
