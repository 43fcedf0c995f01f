// The entry points of R's shared library that the bridge binds by name, in binding order, and
// the types the bridge calls them with. R's values are opaque pointers to the bridge.
#pragma once

struct RValueRecord;
using RValue = RValueRecord*;

enum REntry {
  kRSetParams,
  kRDefParams,
  kRSetCommandLineArguments,
  kRCommonCommandLine,
  kRInitEmbedded,
  kREndEmbedded,
  kRTryEval,
  kRTryEvalSilent,
  kRGlobalEnv,
  kRInstall,
  kRLang2,
  kRProtect,
  kRUnprotect,
  kRParseVector,
  kRMakeString,
  kRPrintValue,
  kRScalarReal,
  kRNilValue,
  // Linux: R must not take over the program's signals, and its version is read from R itself.
  kRSignalHandlers,
  kRAsChar,
  kRCharText,
  kREntryCount
};

struct REntryName {
  const char* name;
  bool required;
};

// Indexed by REntry.
extern const REntryName kREntryNames[kREntryCount];

using RInitEmbeddedFn = int (*)(int argc, char** argv);
using REndEmbeddedFn = void (*)(int fatal);
using RTryEvalFn = RValue (*)(RValue expression, RValue environment, int* errorOccurred);
using RInstallFn = RValue (*)(const char* name);
using RLang2Fn = RValue (*)(RValue function, RValue argument);
using RProtectFn = RValue (*)(RValue value);
using RUnprotectFn = void (*)(int count);
using RMakeStringFn = RValue (*)(const char* text);
using RAsCharFn = RValue (*)(RValue value);
using RCharTextFn = const char* (*)(RValue value);
