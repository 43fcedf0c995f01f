// The compiler driver of CalcPlus: compiling, linking and running a script, handing the errors
// to the host, calling single script functions, and the current parser of the process.
#include <wx/intl.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "platform/Text8.h"
#include "script/values/CScalars.h"
#include "script/CalcPlus.h"
#include "script/ext/ExtLibraries.h"
#include "script/tree/FunctionRegistry.h"
#include "script/OutOfMemory.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"
#include "script/tree/Var.h"
#include "script/values/ValuePins.h"
#include "script/tree/XBlock.h"
#include "script/tree/XCall.h"
#include "script/tree/XFunction.h"
#include "script/tree/XImmediate.h"
#include "script/files/ZeltPaths.h"

namespace {

CalcPlus* currentParser = nullptr;

XFunction* ScriptFunction(const XBlock& root, const char* name) {
  auto* symbol = static_cast<LexFunc*>(root.funcs(name));
  return symbol ? symbol->func : nullptr;
}

// "text %s" translated, then filled with name.
wxString Translated(const char* format, const char* name) {
  return wxString::Format(wxGetTranslation(format), platform::ToWx(name ? name : ""));
}

constexpr int kLinkMarks = kFlagUndefined | kFlagTooManyArgs | kFlagWrongReturn;

// Evaluates node; false after memory the machine could not give (reported as the run-time error
// "Not enough memory to ..."). The evaluation's stacks go back to where they were: what the
// interrupted nodes left on them belongs to evaluations that will not go on.
bool CalculateGuarded(Expression* node) {
  const int pins = PinMark();
  const int saves = RecursionStack.top;
  try {
    node->Calculate();
    return true;
  } catch (const std::bad_alloc& failure) {
    UnpinTo(pins);
    RecursionStack.top = saves;
    RunTimeError(OutOfMemoryText(failure));
    node->flags |= kFlagError;
    return false;
  }
}

}  // namespace

int CalcPlus::Compile(TErrorReport* reports, int& count, int max) {
  InitIncludeList();
  yyparse();  // its errors are in the error list
  // A block left open at the end of the input was already reported there.
  if ((blockStack.count > 1 || blocksAbandoned_) && !ErrorAtInputEnd())
    yyerror(platform::FromWx(wxGetTranslation("Block error")).c_str(), nullptr, nullptr);
  CloseIncludeList();
  SetFuncList();
  return Err(reports, count, max);
}

int CalcPlus::Link(TErrorReport* reports, int& count, int max) {
  if (const char* start = StartSym()) {
    XFunction* main = ScriptFunction(*root, start);
    if (!main) {
      RunTimeError(Translated("Linker error : Start symbol is not defined: %s", start));
      return 1;
    }
    root->Add(new XCall(main));
  }
  // Host functions belong to the process: what an earlier script's calls left on them is
  // cleared before this script's calls are linked, and their argument counts are checked too.
  for (ListIdx i(XUserFunction::funcs, 1); i; i++)
    static_cast<LexFunc*>(i.cur)->func->flags &= ~kFlagTooManyArgs;
  root->Recursion(&Expression::Link, 0, 1);
  for (ListIdx i(root->funcs, 1); i; i++) {
    XFunction* f = static_cast<LexFunc*>(i.cur)->func;
    for (int c = 0; c < f->count; ++c)
      if (f->children[c]) f->children[c]->Recursion(&Expression::Link, 0, 1);
  }
  for (ListIdx i(XUserFunction::funcs, 1); i; i++) {
    XFunction* f = static_cast<LexFunc*>(i.cur)->func;
    if (f->flags & kFlagTooManyArgs)
      yyerror("wrong number of arguments - Function ", f->GetName(), nullptr);
  }
  for (ListIdx i(root->funcs, 1); i; i++) {
    XFunction* f = static_cast<LexFunc*>(i.cur)->func;
    if (f->flags & kFlagUndefined) yyerror("undefined symbol ", f->GetName(), nullptr);
    if (f->flags & kFlagTooManyArgs)
      yyerror("wrong number of arguments - Function ", f->GetName(), nullptr);
    if (f->flags & kFlagWrongReturn) yyerror("wrong usage of RETURN - ", f->GetName(), nullptr);
  }
  return Err(reports, count, max);
}

int CalcPlus::Exec(TErrorReport* reports, int& count, int max, const char* removeFile) {
  if (removeFile) std::remove(removeFile);
  CalculateGuarded(root);
  return Err(reports, count, max);
}

int CalcPlus::Err(TErrorReport* reports, int& count, int max) {
  if (errors->isEmpty()) return 0;
  if (reports)
    ListErrors(reports, count, max);
  else
    Errors(std::cerr);
  return 1;
}

int CalcPlus::Run(TErrorReport* reports, int& count, int max, const char* removeFile) {
  // A Stop pressed after the last script ended must not end this one.
  ZeltClearStop();
  if (Compile(reports, count, max) != 0) return 1;
  if (Link(reports, count, max) != 0) return 1;
  return Exec(reports, count, max, removeFile) != 0 ? 1 : 0;
}

int CalcPlus::Make(TErrorReport* reports, int& count, int max, const char*) {
  if (Compile(reports, count, max) != 0) return 1;
  return Link(reports, count, max) != 0 ? 1 : 0;
}

void CalcPlus::SetFuncList() {
  TMarkList* list = GetFuncList();
  if (!list) return;
  list->Clear();
  for (ListIdx i(root->funcs, 1); i; i++) {
    const XFunction* f = static_cast<LexFunc*>(i.cur)->func;
    list->AddItem(f->GetName(), f->GetFile(), f->GetLineNum());
  }
}

void CalcPlus::print(std::ostream& out) const {
  if (root->count > 0) {
    root->print(out);
    out << ";" << kTreeLineEnd << kTreeLineEnd;
  }
  for (ListIdx i(root->funcs, 1); i; i++) {
    static_cast<LexFunc*>(i.cur)->func->print(out);
    out << ";" << kTreeLineEnd << kTreeLineEnd;
  }
}

CType* CalcPlus::Call(const char* name, int n, ...) {
  const bool checkFlags = n >= 0;
  if (n < 0) n = 0;
  XFunction* f = ScriptFunction(*root, name ? name : "");
  if (!f) {
    RunTimeError(Translated("undefined symbol %s", name));
    return nullptr;
  }
  auto* call = new XCall(f);
  va_list args;
  va_start(args, n);
  for (int i = 0; i < n; ++i) {
    const CType* v = va_arg(args, CType*);
    call->Add(new XImmediate(v ? v->copy() : new CNil()));
  }
  va_end(args);

  call->Link();
  if (f->flags & kLinkMarks) {
    RunTimeError(Translated("linker error, symbol %s", name));
    delete call;
    return nullptr;
  }
  call->flags = 0;
  call->parent = root;
  if (!CalculateGuarded(call)) {
    delete call;
    return nullptr;
  }
  if ((call->flags & ~kFlagReturn) != 0 && checkFlags) {
    RunTimeError(Translated("interpreter errror, symbol %s", name));
    delete call;
    return nullptr;
  }
  CType* result = f->value;
  delete call;
  return result;
}

void SetParser(CalcPlus* parser) {
  currentParser = parser;
  SetParserExtension(parser);
}

CalcPlus* GetParser() {
  return currentParser;
}

void CallBack(const char* name) {
  if (currentParser) currentParser->Call(name, -1);
}
