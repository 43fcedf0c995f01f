// The engine of a build without a C compiler, and the tests' double: every run fails with
// "C scripts are not available in this build" and remembers the stack size it was given.
#pragma once

#include "interp/c/CEngine.h"

class StubCEngine : public CEngine {
 public:
  bool Start(const CEngineSetup& setup) override;
  bool Compile(const std::string&, const std::string&) override { return false; }
  bool Link() override { return false; }
  CMainFunction Main() override { return nullptr; }
  CCodeRange Code() const override { return {}; }

  static std::unique_ptr<CEngine> Make() { return std::make_unique<StubCEngine>(); }
  // The stack size of the last run started on a stub (0 before any).
  static size_t LastStackSize();
};
