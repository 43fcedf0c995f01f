/*
 * Writes PRINT items to standard output and builds arrays from literals. Both nodes read the
 * values their children already hold, so the items must be evaluated first. An item without a
 * value is skipped when printing or comparing and becomes a Nil in an array.
 */
#include "script/tree/XEcho.h"

#include <wx/app.h>

#include <cstring>
#include <iostream>

#include "script/values/ValuePins.h"
#include "script/values/ValueReuse.h"
#include "script/values/Values.h"

namespace {

void YieldWhileLoopRuns() {
  wxAppConsole* app = wxAppConsole::GetInstance();
  // With true, wx ignores a yield made while another is in progress instead of reporting the
  // recursion.
  if (app && wxAppConsole::IsMainLoopRunning()) app->Yield(true);
}

void PrintItems(std::ostream& out, const Expression& node) {
  for (int i = 0; i < node.count; ++i) {
    if (i > 0) out << ",";
    if (node.children[i]) out << *node.children[i];
  }
}

}  // namespace

void (*XEcho::Yield)() = YieldWhileLoopRuns;

XEcho::XEcho() {
  nodeType = kNodeEcho;
}

void XEcho::print(std::ostream& out) const {
  out << "PRINT ";
  PrintItems(out, *this);
}

void XEcho::Calc() {
  SetPosition();
  if (!value) value = new CNil();
  // One buffer serves all PRINT nodes, so each item is written out before the next is formatted,
  // and events are processed only after the last one.
  static char buffer[kEchoBufferSize];
  for (int i = 0; i < count; ++i) {
    const CType* v = ChildValue(i);
    if (!v) continue;
    buffer[0] = 0;
    v->printstr(buffer, kEchoBufferSize);
    std::cout.write(buffer, std::streamsize(strnlen(buffer, kEchoBufferSize)));
  }
  if (Yield) Yield();
}

XSet::XSet() {
  nodeType = kNodeSet;
}

void XSet::print(std::ostream& out) const {
  out << "{";
  PrintItems(out, *this);
  out << "}";
}

int XSet::xref(int) {
  return -1;
}

int XSet::Contains(const CType* v) const {
  if (!v) return 0;
  for (int i = 0; i < count; ++i) {
    const CType* item = ChildValue(i);
    if (item && item->compare(*v) == 0) return 1;
  }
  return 0;
}

void XSet::Calc() {
  SetPosition();
  if (value && value->type() == kTypeArray && value->size() == count) {
    auto* array = static_cast<CArray*>(value);
    for (int i = 0; i < count; ++i) {
      const CType* item = ChildValue(i);
      if (AssignInPlace(array->At(i), item)) continue;
      // Replace hands back the element it displaces, which is released here.
      ReleaseValue(array->Replace(i, item ? item->copy() : new CNil()));
    }
    return;
  }
  auto* array = new CArray;
  for (int i = 0; i < count; ++i) {
    const CType* item = ChildValue(i);
    array->add(item ? item->copy() : new CNil());
  }
  // The old value goes last, once the new array holds its own copies of the items.
  ReleaseValue(value);
  value = array;
}
