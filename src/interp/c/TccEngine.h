// C scripts compiled in memory by libtcc. The code is relocated into a block of our own, so
// that the run's guard knows which instructions are the script's.
#pragma once

#include "interp/c/CEngine.h"

struct TCCState;

class TccEngine : public CEngine {
 public:
  TccEngine() = default;
  TccEngine(const TccEngine&) = delete;
  TccEngine& operator=(const TccEngine&) = delete;
  ~TccEngine() override;

  bool Start(const CEngineSetup& setup) override;
  bool Compile(const std::string& name, const std::string& text) override;
  bool Link() override;
  CMainFunction Main() override;
  CCodeRange Code() const override;
  std::function<void()> GiveUpCode() override;

  static std::unique_ptr<CEngine> Make() { return std::make_unique<TccEngine>(); }

 private:
  TCCState* m_state = nullptr;
  CDiagnosticSink m_sink;
  void* m_code = nullptr;
  size_t m_codeSize = 0;
};
