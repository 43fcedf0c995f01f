// Error codes of the user-function calculator, with their texts. The codes are those that the
// program logs ("Error %d : %s - line : <%s>") and keeps across versions, so they never change;
// the texts are the program's own, misspellings included.
#pragma once
#include <wx/string.h>

enum TUserFunctionError {
  kUfNoError = -1,           // a calculator before its first line
  kUfBadDestination = 0,     // also the value of the error field while a line succeeds
  kUfStackOverflow = 1,      // a shift onto a full parse stack
  kUfParserFault = 2,        // a state the tables do not have (never made): "Unkown error"
  kUfUnknownOperator = 5,    // no operand where one is due
  kUfInvalidItem = 6,        // after a complete top-level expression: not an operator or the end
  kUfSyntaxError = 7,        // after a unary minus: no operand
  kUfExpectedOpen = 8,       // a function name without "("
  kUfExpectedOperator = 10,  // inside parentheses: not an operator or ")"
  kUfExpectedFunctionOperator = 11,  // the same inside a function's parentheses
  kUfMixedData = 13,                 // one line names point data and analog data
  kUfLineTooLong = 14,               // a line longer than kUfMaxLine characters
};

// The longest line (and expression) the calculator takes, in bytes.
constexpr int kUfMaxLine = 1023;

// The translated text of a code; "Unkown error" for a code not in the table.
wxString UserFunctionErrorText(int code);
