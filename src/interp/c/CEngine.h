// The compiler behind C scripts, behind an interface: the build's back-end compiles the sources
// of one run in memory (libtcc), and tests may put a double of their own in its place.
//
// One engine object serves one run: Start, Compile for each source in order, Link, then Main.
// Every diagnostic goes to the sink given to Start, worded as the compiler words it
// ("<file>:<line>: error: <text>", "tcc: error: <text>", or plain text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using CDiagnosticSink = std::function<void(const char* text)>;
using CMainFunction = int (*)(int argc, char** argv);

// A function of the program that scripts call by name (the host's printf and exit).
struct CHostSymbol {
  const char* name;
  const void* address;
};

struct CEngineSetup {
  size_t stackSize = 0;                    // bytes; a back-end that has its own stack may ignore it
  std::vector<std::string> includeFolders;  // searched in order by #include
  std::vector<CHostSymbol> symbols;
  CDiagnosticSink sink;
};

// The address range of a run's code (empty before Link).
struct CCodeRange {
  uintptr_t lo = 0, hi = 0;
  bool Contains(uintptr_t pc) const { return pc >= lo && pc < hi; }
};

class CEngine {
 public:
  virtual ~CEngine() = default;
  virtual bool Start(const CEngineSetup& setup) = 0;
  // text already begins with its #line line; name is the file it came from.
  virtual bool Compile(const std::string& name, const std::string& text) = 0;
  virtual bool Link() = 0;
  virtual CMainFunction Main() = 0;  // null when the script defines none
  virtual CCodeRange Code() const = 0;
  // Hands over the run's code, which the engine then no longer gives back: the result gives it
  // back (a thread of the script may run it after main returned). Empty where nothing is kept.
  virtual std::function<void()> GiveUpCode() { return {}; }
};

// The engine of a run: the test's factory when one is set, else the build's back-end.
using CEngineFactory = std::unique_ptr<CEngine> (*)();
std::unique_ptr<CEngine> MakeCEngine();
void SetCEngineFactory(CEngineFactory factory);  // null restores the build's back-end
