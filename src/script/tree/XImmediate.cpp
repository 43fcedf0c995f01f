/*
 * Builds the constant nodes and prints them back as script text: a String literal regains its
 * single quotes, while the line feed and tab constants print as keywords.
 */
#include "script/tree/XImmediate.h"

#include <ostream>

#include "script/values/CString.h"

XImmediate::XImmediate(CType* v) {
  nodeType = kNodeImmediate;
  value = v;
}

void XImmediate::print(std::ostream& out) const {
  if (!value) return;
  const bool quoted = value->type() == kTypeString;
  if (quoted) out << "'";
  value->print(out);
  if (quoted) out << "'";
}

XEndl::XEndl() : XImmediate(new CString("\n")) {}

void XEndl::print(std::ostream& out) const {
  out << "ENDL";
}

XTab::XTab() : XImmediate(new CString("\t")) {}

void XTab::print(std::ostream& out) const {
  out << "TAB";
}
