// zelt_run: runs one Zelt script in a console, for the golden tests and the benchmarks.
//
//   zelt_run script.zlt
//
// Writes what the script prints, then "--- compile" with one line per compile or link record
// (file name without folder, line, column, message) and "--- run-time" with the run-time error
// state. Exit status: 0 after a clean run, 1 after compile or link errors, 2 when the run
// stopped on a run-time error. Ctrl+C (SIGINT) stops the script at its next loop pass or call,
// as a run-time error; Ctrl+\ (SIGQUIT) still ends the program at once.
//
// Host functions offered to the scripts (a real host registers its own library instead):
//   twice(x)       2 * x for a Number or a Real
//   fvector(n)     a new FVector of n zeros
//   fail(text)     reports text as a run-time error of fail and fails
//   callback(name) procedure: runs the script function name through the current parser
#include <signal.h>
#include <wx/filename.h>

#include <iostream>
#include <string>

#include "platform/Text8.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/values/CVector.h"
#include "script/CalcPlus.h"
#include "script/tree/FunctionRegistry.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"
#include "script/tree/XFunction.h"

namespace {

constexpr int kMaxReports = 300;

int Twice(XUserFunction* f) {
  CType* x = f->Arg(0);
  if (!x || (x->type() != kTypeNumber && x->type() != kTypeReal)) {
    RunTimeErrorFunction("a number is expected", "twice");
    return 1;
  }
  CType* result = x->type() == kTypeNumber ? static_cast<CType*>(new CLong(int32_t(2 * x->value())))
                                           : new CDouble(2 * x->value());
  delete f->value;
  f->value = result;
  return 0;
}

int FVector(XUserFunction* f) {
  CType* n = f->Arg(0);
  if (!n || n->type() != kTypeNumber || n->value() < 0 || n->value() > 1e6) {
    RunTimeErrorFunction("a length from 0 to 1000000 is expected", "fvector");
    return 1;
  }
  delete f->value;
  f->value = new CFVector(int(n->value()));
  return 0;
}

int Fail(XUserFunction* f) {
  CType* text = f->Arg(0);
  RunTimeErrorFunction(text ? text->s(nullptr) : "", "fail");
  return 1;
}

int CallBackProc(XUserFunction* f) {
  CType* name = f->Arg(0);
  if (!name || name->type() != kTypeString) return 1;
  CallBack(static_cast<const char*>(name->data()));
  return 0;
}

void OnInterrupt(int) {
  ZeltRequestStop();
}

std::string BaseName(const std::string& path) {
  return platform::FromWx(wxFileName(platform::ToWx(path)).GetFullName());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zelt_run script.zlt" << std::endl;
    return 64;
  }
  RegFunc("twice", Twice, 1, 0);
  RegFunc("fvector", FVector, 1, 0);
  RegFunc("fail", Fail, 1, 0);
  RegProc("callback", CallBackProc, 1);
  struct sigaction interrupt = {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, nullptr);

  // Not cleared: the engine writes every field of each record it lists, and clearing 300
  // records (a third of a megabyte) was a fifth of the start-up of an empty script.
  TErrorReport reports[kMaxReports];
  int count = 0;
  int result;
  {
    CalcPlus parser(argv[1]);
    SetParser(&parser);
    result = parser.Run(reports, count, kMaxReports);
    SetParser(nullptr);
  }
  std::cout.flush();

  std::cout << "\n--- compile\n";
  for (int i = 0; i < count && i < kMaxReports; ++i) {
    const TErrorReport& r = reports[i];
    std::cout << BaseName(r.file) << ':' << r.line << ':' << r.pos << ": " << r.message << '\n';
  }
  if (count > kMaxReports) std::cout << "(" << count << " records)\n";

  std::cout << "--- run-time\n";
  const bool failed = GetRunTimeError();
  if (failed)
    std::cout << BaseName(platform::FromWx(GetRunTimeErrorFile())) << ':' << GetRunTimeErrorLine()
              << ": " << platform::FromWx(GetRunTimeErrorType()) << '\n';
  else
    std::cout << "none\n";
  std::cout.flush();
  if (result != 0) return 1;
  return failed ? 2 : 0;
}
