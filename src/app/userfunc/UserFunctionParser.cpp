// The expression parser of the user-function calculator: a scanner over the upper-cased text
// and a shift-reduce parser driven by an action table and a goto table, for the grammar
//   E -> E + T | E - T | T        T -> T * F | T / F | F       F -> U ^ F | U
//   U -> - P | P                  P -> A
//   A -> item | number | ( E ) | function ( E )
// Every reduction appends its operation to the program being built, so the program is the
// expression in postfix order. States and error codes are those of the program's tables: an
// error is reported by the context the offending token arrives in.
#include <cerrno>
#include <cstring>

#include "app/userfunc/UserFunctionCalc.h"
#include "platform/Numbers.h"
#include "platform/TextCase.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

float CUserFunctionCalc::Evaluate(const char* text, int* status) {
  CUserFunctionProgram program;
  const bool ok = Compile(text ? text : "", program);
  if (status) *status = ok ? 1 : 0;
  return ok ? RunProgram(program) : 0.0f;
}

bool CUserFunctionCalc::Compile(const char* text, CUserFunctionProgram& program) {
  program.Clear();
  if (std::strlen(text) > size_t(kUfMaxLine)) {
    error = kUfLineTooLong;
    return false;
  }
  std::strcpy(buffer, text);
  for (char* c = buffer; *c; ++c) *c = platform::ToUpperAscii(*c);
  cursor = buffer;
  output = &program;
  error = 0;
  top = 0;
  stack[0] = Entry();
  lookahead = NextToken();

  // "Operand" of the action table: what may begin an operand, and where it leads.
  auto operand = [this](bool minusAllowed, int errorCode) {
    switch (lookahead) {
      case kNumber:
        Shift(10);
        break;
      case kItem:
        Shift(7);
        break;
      case kFunction:
        Shift(11);
        break;
      case kOpen:
        Shift(9);
        break;
      case kMinus:
        if (minusAllowed) {
          Shift(5);
          break;
        }
        error = errorCode;
        break;
      default:
        error = errorCode;
        break;
    }
  };
  // States 2, 20 and 21: a term that a "*" or "/" may continue.
  auto termOrReduce = [this](Rule rule) {
    if (lookahead == kTimes)
      Shift(14);
    else if (lookahead == kDivide)
      Shift(15);
    else
      Reduce(rule);
  };
  // States 18 and 26: an expression inside parentheses.
  auto insideParentheses = [this](int closeState, int errorCode) {
    if (lookahead == kPlus)
      Shift(12);
    else if (lookahead == kMinus)
      Shift(13);
    else if (lookahead == kClose)
      Shift(closeState);
    else
      error = errorCode;
  };

  while (error == 0) {
    switch (stack[top].state) {
      case 0:
      case 9:
      case 12:
      case 13:
      case 14:
      case 15:
      case 16:
      case 19:
        operand(true, kUfUnknownOperator);
        break;
      case 1:
        if (lookahead == kEnd) {
          output = nullptr;
          return true;
        }
        if (lookahead == kPlus)
          Shift(12);
        else if (lookahead == kMinus)
          Shift(13);
        else
          error = kUfInvalidItem;
        break;
      case 2:
        termOrReduce(kET);
        break;
      case 3:
        Reduce(kTF);
        break;
      case 4:
        if (lookahead == kPower)
          Shift(16);
        else
          Reduce(kFU);
        break;
      case 5:
        operand(false, kUfSyntaxError);
        break;
      case 6:
        Reduce(kUP);
        break;
      case 7:
        Reduce(kAItem);
        break;
      case 8:
        Reduce(kPA);
        break;
      case 10:
        Reduce(kANumber);
        break;
      case 11:
        if (lookahead == kOpen)
          Shift(19);
        else
          error = kUfExpectedOpen;
        break;
      case 17:
        Reduce(kUNegate);
        break;
      case 18:
        insideParentheses(25, kUfExpectedOperator);
        break;
      case 20:
        termOrReduce(kEPlus);
        break;
      case 21:
        termOrReduce(kEMinus);
        break;
      case 22:
        Reduce(kTTimes);
        break;
      case 23:
        Reduce(kTDivide);
        break;
      case 24:
        Reduce(kFPower);
        break;
      case 25:
        Reduce(kAParen);
        break;
      case 26:
        insideParentheses(27, kUfExpectedFunctionOperator);
        break;
      case 27:
        Reduce(kAFunction);
        break;
      default:
        error = kUfParserFault;
        break;
    }
  }
  output = nullptr;
  program.Clear();
  return false;
}

void CUserFunctionCalc::Shift(int state) {
  if (top >= kStackSize - 1) {
    error = kUfStackOverflow;
    return;  // parsing stops here: nothing more is scanned (or created)
  }
  ++top;
  stack[top] = pending;
  stack[top].state = state;
  lookahead = NextToken();
}

void CUserFunctionCalc::Reduce(Rule rule) {
  TUfInstruction op;
  int popped = 1;
  switch (rule) {
    case kEPlus:
    case kEMinus:
    case kTTimes:
    case kTDivide:
    case kFPower:
      op.op = rule == kEPlus     ? TUfOp::kAdd
              : rule == kEMinus  ? TUfOp::kSubtract
              : rule == kTTimes  ? TUfOp::kMultiply
              : rule == kTDivide ? TUfOp::kDivide
                                 : TUfOp::kPower;
      output->Append(op);
      popped = 3;
      break;
    case kUNegate:
      op.op = TUfOp::kNegate;
      output->Append(op);
      popped = 2;
      break;
    case kAItem:
    case kANumber:
      output->Append(stack[top].atom);
      break;
    case kAParen:
      popped = 3;
      break;
    case kAFunction:
      op.op = TUfOp::kFunction;
      op.function = stack[top - 3].atom.function;
      output->Append(op);
      popped = 4;
      break;
    default:  // E -> T, T -> F, F -> U, U -> P, P -> A
      break;
  }
  top -= popped;
  const int state = Goto(rule);
  if (state < 0) {
    error = kUfParserFault;
    return;
  }
  ++top;  // after a pop there is always room
  stack[top] = Entry();
  stack[top].state = state;
}

int CUserFunctionCalc::Goto(Rule rule) const {
  const int under = stack[top].state;
  switch (rule) {
    case kEPlus:
    case kEMinus:
    case kET:  // E
      return under == 0 ? 1 : under == 9 ? 18 : under == 19 ? 26 : -1;
    case kTTimes:
    case kTDivide:
    case kTF:  // T
      if (under == 0 || under == 9 || under == 19) return 2;
      return under == 12 ? 20 : under == 13 ? 21 : -1;
    case kFPower:
    case kFU:  // F
      switch (under) {
        case 0:
        case 9:
        case 12:
        case 13:
        case 19:
          return 3;
        case 14:
          return 22;
        case 15:
          return 23;
        case 16:
          return 24;
        default:
          return -1;
      }
    case kUNegate:
    case kUP:  // U
    case kPA:  // P
      switch (under) {
        case 0:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 19:
          return rule == kPA ? 6 : 4;
        case 5:
          return rule == kPA ? 17 : -1;
        default:
          return -1;
      }
    default:  // A
      switch (under) {
        case 0:
        case 5:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 19:
          return 8;
        default:
          return -1;
      }
  }
}

CUserFunctionCalc::Token CUserFunctionCalc::NextToken() {
  while (*cursor == ' ') ++cursor;  // only spaces: a tab is no blank here
  const char c = *cursor;
  if (c == 0) return kEnd;

  if (IsDigit(c) || c == '.') {
    char* start = cursor;
    char* p = start;
    bool dot = false;
    int digits = 0;
    for (;; ++p) {
      if (IsDigit(*p)) {
        ++digits;
      } else if (*p == '.' && !dot) {
        dot = true;
      } else {
        break;
      }
    }
    if (digits == 0) {  // a "." alone
      cursor = p;
      return kError;
    }
    if (*p == 'E') {
      ++p;
      if (*p == '+' || *p == '-') ++p;
      for (int n = 0; n < 3 && IsDigit(*p); ++n) ++p;
    }
    // Convert exactly the characters taken, in the C locale, and keep its range errors.
    const char saved = *p;
    *p = 0;
    errno = 0;
    const double value = platform::CStrToDouble(start, nullptr);
    const bool rangeError = errno == ERANGE;
    *p = saved;
    cursor = p;
    pending.atom = TUfInstruction();
    pending.atom.op = TUfOp::kConst;
    pending.atom.value = float(value);
    return rangeError ? kError : kNumber;
  }

  if (IsAsciiLetter(c)) {
    for (int f = 0; f < kUfFunctionCount; ++f) {
      if (MatchFunction(UfFunctionName(f))) {
        pending.atom = TUfInstruction();
        pending.atom.op = TUfOp::kFunction;
        pending.atom.function = static_cast<unsigned char>(f);
        cursor += std::strlen(UfFunctionName(f));
        return kFunction;
      }
    }
    return ResolveItem() ? kItem : kError;
  }

  ++cursor;
  switch (c) {
    case '+':
      return kPlus;
    case '-':
      return kMinus;
    case '*':
      return kTimes;
    case '/':
      return kDivide;
    case '^':
      return kPower;
    case '(':
      return kOpen;
    case ')':
      return kClose;
    case ';':
      return kEnd;
    default:
      return kError;
  }
}

// Only the name's own length is compared: COSX is COS followed by the item X.
bool CUserFunctionCalc::MatchFunction(const char* name) {
  return std::strncmp(cursor, name, std::strlen(name)) == 0;
}

bool CUserFunctionCalc::ResolveItem() {
  if (!IsAsciiLetter(*cursor)) return false;
  int length = 0;
  TUfItemKind kind = TUfItemKind::kNone;
  const int index = ResolveName(cursor, &length, false, &kind);
  if (index < 0 || length < 1) return false;
  TUfInstruction& atom = pending.atom;
  atom = TUfInstruction();
  atom.index = index;
  switch (kind) {
    case TUfItemKind::kMarker:
      atom.op = TUfOp::kPointWhole;
      output->AddMarker(index);
      break;
    case TUfItemKind::kCoordinate:
      atom.op = TUfOp::kPoint;
      output->AddMarker(index - index % dimension);
      break;
    case TUfItemKind::kChannel:
      atom.op = TUfOp::kAnalog;
      break;
    default:  // a column reads its own row of the point matrix
      atom.op = TUfOp::kPoint;
      break;
  }
  cursor += length;
  return true;
}
