// XFunction: a script FUNCTION or PROCEDURE, a block whose vars list holds exactly its
// parameters and whose only child, once defined, is the body block. What the statement nodes
// need of it is here: its name, whether it is a procedure, whether a call is in progress, and
// that a function body starts a new indentation and ends the search for the enclosing function.
#pragma once

#include "script/XBlock.h"

class ZELT_API XFunction : public XBlock {
 public:
  // name may be null (set later with SetName).
  XFunction(int isProc, const char* name);
  ~XFunction() override;

  int Depth() const override { return -1; }
  XFunction* xfunction() override { return this; }

  // Replaces the name with a copy; null is ignored.
  void SetName(const char* name);
  const char* GetName() const { return name; }

  char* name = nullptr;
  int isProc;
  int active = 0;
};
