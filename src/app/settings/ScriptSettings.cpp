#include "app/settings/ScriptSettings.h"

#include "host/ArgumentChecking.h"
#include "script/RunTimeError.h"

namespace {

struct ScriptSettings {
  int numberFormat = kZeltDefaultFormat;
  bool checkArguments = false;
  bool checkVariables = true;
};

ScriptSettings& Record() {
  static ScriptSettings settings;
  return settings;
}

}  // namespace

int GetScriptNumberFormat() {
  return Record().numberFormat;
}

void SetScriptNumberFormat(int format) {
  Record().numberFormat = SetFormat(format);
}

bool GetCheckArguments() {
  return Record().checkArguments;
}

// The built-ins read their own flag: the engine's user-error flag is cleared before every call.
void SetCheckArguments(bool on) {
  Record().checkArguments = on;
  SetHostCheckArguments(on);
}

bool GetCheckVariables() {
  return Record().checkVariables;
}

void SetCheckVariables(bool on) {
  Record().checkVariables = SetDebug(on);
}
