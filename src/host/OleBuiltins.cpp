// The OLE set: scripts create Controllers, read and write properties of the servers behind
// them and call their methods. Every member whose first argument is a Controller does nothing
// while that Controller is unbound, and failures of a bound call are written to the error
// stream without stopping the script (CController). Member names, server names and written
// texts are cut at 1023 bytes.
#include <initializer_list>
#include <iterator>

#include "host/BuiltinCall.h"
#include "host/BuiltinSets.h"
#include "host/Controller.h"
#include "platform/Text8.h"
#include "script/RunTimeError.h"
#include "host/BuiltinTable.h"
#include "script/tree/FunctionRegistry.h"
#include "script/values/Values.h"

namespace {

constexpr size_t kNameLimit = 1023;
constexpr int kAny = -1;

// Checks the arguments in order against the type codes (kAny: present, of any type).
bool Check(XUserFunction* f, std::initializer_list<int> types) {
  // The position in the list is the argument's index. The first mismatch ends the check, so later
  // arguments are not looked at.
  int i = 0;
  for (int type : types) {
    if (!(type == kAny ? builtin::AnyArg(f, i) : builtin::Arg(f, i, type))) return false;
    ++i;
  }
  return true;
}

std::string Cut(const CType* text) {
  return platform::CutUtf8(builtin::Text(text), kNameLimit);
}

// The cast is unchecked: call this only after Check has accepted a Controller as argument 0.
CController* App(XUserFunction* f) {
  return static_cast<CController*>(f->Arg(0));
}

std::string Member(XUserFunction* f) {
  return Cut(f->Arg(1));
}

// Valid only after the third argument was checked to be an Array; ArgumentsOf does its own test
// for the optional case.
CArray* ArrayArg(XUserFunction* f) {
  return static_cast<CArray*>(f->Arg(2));
}

// Needs a fourth argument already checked as a Number. The count is passed on as given and is not
// compared with the Array's length here.
int CountArg(XUserFunction* f) {
  return int32_t(static_cast<CLong&>(*f->Arg(3)));
}

// Copying an initializer_list does not copy its elements. These lists have static storage, so the
// copies handed to Check stay valid.
const std::initializer_list<int> kPlain = {kTypeController, kTypeString};
const std::initializer_list<int> kWithArguments = {kTypeController, kTypeString, kTypeArray,
                                                   kTypeNumber};

// Only the server name is required. A second argument that is no Bool is ignored rather than
// refused. The function returns 0 whatever Bind achieves, so a script may receive a Controller
// that is still unbound.
int OleCreateObject(XUserFunction* f) {
  if (!Check(f, {kTypeString})) return 1;
  auto* app = builtin::Result<CController>(f, kTypeController);
  app->SetServerName(Cut(f->Arg(0)));
  const CType* quit = f->Arg(1);
  // The name and the quit flag are both set before Bind is called.
  if (quit && quit->type() == kTypeBool) app->SetQuitOnDestroy(int(static_cast<const CBool&>(*quit)) != 0);
  app->Bind(true);
  return 0;
}

// The property writes: the third argument of valueType, written by put.
template <typename Put>
int SetProperty(XUserFunction* f, int valueType, Put put) {
  // Comes before the argument check, so it also runs for a call that is then refused.
  builtin::ProcedureResult(f);
  if (!Check(f, {kTypeController, kTypeString, valueType})) return 1;
  // Check has matched the third argument to valueType by now, which is what makes the unchecked
  // casts in the put lambdas valid. An unbound Controller skips the write and still returns 0.
  if (App(f)->IsBound()) put(*App(f), Member(f), f->Arg(2));
  return 0;
}

int OleSetBoolProp(XUserFunction* f) {
  return SetProperty(f, kTypeBool, [](CController& app, const std::string& m, CType* v) {
    app.PutBoolProperty(m, int(static_cast<CBool&>(*v)) != 0);
  });
}

int OleSetLongProp(XUserFunction* f) {
  return SetProperty(f, kTypeNumber, [](CController& app, const std::string& m, CType* v) {
    app.PutLongProperty(m, static_cast<CLong&>(*v));
  });
}

int OleSetDoubleProp(XUserFunction* f) {
  return SetProperty(f, kTypeReal, [](CController& app, const std::string& m, CType* v) {
    app.PutDoubleProperty(m, static_cast<CDouble&>(*v));
  });
}

int OleSetStringProp(XUserFunction* f) {
  return SetProperty(f, kTypeString, [](CController& app, const std::string& m, CType* v) {
    app.PutStringProperty(m, Cut(v));
  });
}

// With kAny the value's type is not tested, so the lambda makes no cast and lets the value supply
// its own variant.
int OleSetProp(XUserFunction* f) {
  return SetProperty(f, kAny, [](CController& app, const std::string& m, CType* v) {
    app.PutPropertyValue(m, v->GetVariant());
  });
}

// Does not go through SetProperty, which checks three arguments and hands over a single value;
// here the Array and its count are required as well.
int OleSetPropArg(XUserFunction* f) {
  builtin::ProcedureResult(f);
  if (!Check(f, kWithArguments)) return 1;
  if (App(f)->IsBound()) App(f)->PutPropertyArgs(Member(f), ArrayArg(f), CountArg(f));
  return 0;
}

// A typed read: T the result value, read the operation on a bound Controller.
template <typename T, typename Read>
int GetProperty(XUserFunction* f, bool withArguments, int resultType, Read read) {
  // The flag picks the signature: name only, or name, Array and count. The read lambdas that call
  // ArrayArg and CountArg must therefore be paired with true.
  if (!Check(f, withArguments ? kWithArguments : kPlain)) return 1;
  // Created before the bound test, so a script gets a value of the expected type even when no read
  // takes place.
  T* result = builtin::Result<T>(f, resultType);
  if (App(f)->IsBound()) read(*App(f), Member(f), *result);
  return 0;
}

int OleGetBoolProp(XUserFunction* f) {
  return GetProperty<CBool>(f, false, kTypeBool, [](CController& app, const std::string& m,
                                                    CBool& r) { r = app.GetBoolProperty(m); });
}

int OleGetBoolPropArg(XUserFunction* f) {
  // Captures f because read is given only the Controller, the member name and the result, while
  // the Array and count are still in the call's arguments.
  return GetProperty<CBool>(f, true, kTypeBool, [f](CController& app, const std::string& m,
                                                    CBool& r) {
    r = app.GetBoolProperty(m, ArrayArg(f), CountArg(f));
  });
}

int OleGetLongProp(XUserFunction* f) {
  return GetProperty<CLong>(f, false, kTypeNumber, [](CController& app, const std::string& m,
                                                      CLong& r) { r = app.GetLongProperty(m); });
}

int OleGetLongPropArg(XUserFunction* f) {
  return GetProperty<CLong>(f, true, kTypeNumber, [f](CController& app, const std::string& m,
                                                      CLong& r) {
    r = app.GetLongProperty(m, ArrayArg(f), CountArg(f));
  });
}

int OleGetDoubleProp(XUserFunction* f) {
  return GetProperty<CDouble>(f, false, kTypeReal,
                              [](CController& app, const std::string& m, CDouble& r) {
                                r = app.GetDoubleProperty(m);
                              });
}

int OleGetDoublePropArg(XUserFunction* f) {
  return GetProperty<CDouble>(f, true, kTypeReal,
                              [f](CController& app, const std::string& m, CDouble& r) {
                                r = app.GetDoubleProperty(m, ArrayArg(f), CountArg(f));
                              });
}

int OleGetStringProp(XUserFunction* f) {
  return GetProperty<CString>(f, false, kTypeString,
                              [](CController& app, const std::string& m, CString& r) {
                                r = app.GetStringProperty(m).c_str();
                              });
}

int OleGetStringPropArg(XUserFunction* f) {
  return GetProperty<CString>(f, true, kTypeString,
                              [f](CController& app, const std::string& m, CString& r) {
                                r = app.GetStringProperty(m, ArrayArg(f), CountArg(f)).c_str();
                              });
}

// Has no short form: the Array and the count must be passed even for a property that needs no
// arguments.
int OleGetProp(XUserFunction* f) {
  return GetProperty<CArray>(f, true, kTypeArray,
                             [f](CController& app, const std::string& m, CArray& r) {
                               app.GetPropertyValue(m, ArrayArg(f), CountArg(f), &r);
                             });
}

// The new Controller is the call's own result and is filled in place through its address.
int OleGetObjectProp(XUserFunction* f) {
  return GetProperty<CController>(f, false, kTypeController,
                                  [](CController& app, const std::string& m, CController& r) {
                                    app.GetObjectProperty(m, &r);
                                  });
}

int OleGetObjectPropArg(XUserFunction* f) {
  return GetProperty<CController>(
      f, true, kTypeController, [f](CController& app, const std::string& m, CController& r) {
        app.GetObjectProperty(m, &r, ArrayArg(f), CountArg(f));
      });
}

// Shares the strict four-argument check of the property reads, whereas OleMethodAutoVal may be
// called with the name alone. The answer is wanted in the Array r; scratch only fills the variant
// parameter.
int OleCall(XUserFunction* f) {
  return GetProperty<CArray>(f, true, kTypeArray,
                             [f](CController& app, const std::string& m, CArray& r) {
                               wxVariant scratch;
                               app.CallMethod(m, ArrayArg(f), CountArg(f), scratch, &r);
                             });
}

// The arguments of the method family: the first n elements when the third argument is an
// Array, n being the fourth when that is a Number and 0 otherwise; else none.
struct MethodArguments {
  // Null means that no arguments were given; a set array may still go with a count of 0.
  CArray* array = nullptr;
  int count = 0;
};

// For an Array of three elements and a fourth argument of 2 the count is 2. Leave the fourth out
// and the count is 0, so none of the elements is announced to the call.
MethodArguments ArgumentsOf(XUserFunction* f) {
  MethodArguments out;
  CType* a = f->Args() > 2 ? f->Arg(2) : nullptr;
  if (!a || a->type() != kTypeArray) return out;
  out.array = static_cast<CArray*>(a);
  CType* n = f->Args() > 3 ? f->Arg(3) : nullptr;
  if (n && n->type() == kTypeNumber) out.count = static_cast<CLong&>(*n);
  return out;
}

// OleMethodVoid and OleMethodAutoVal take no arguments for a Nil third argument and make no
// call at all for one that is neither Nil nor an Array.
bool RefusesArguments(XUserFunction* f) {
  // A missing third argument gives null and is not refused. TypedMethod does not ask this
  // question: there a third argument of another type is ignored and the call is made without
  // arguments.
  const CType* a = f->Args() > 2 ? f->Arg(2) : nullptr;
  return a && a->type() != kTypeArray && a->type() != kTypeNil;
}

// No call: a failure only when a checked error was already raised in this call.
int NoCall(const char* message) {
  // TypedMethod also ends here after a call whose answer had the wrong kind. With no error pending
  // it returns 0 and the script goes on.
  return GetUserError() ? builtin::Fail(message) : 0;
}

int OleMethodVoid(XUserFunction* f) {
  builtin::ProcedureResult(f);
  if (!Check(f, kPlain)) return 1;
  // Tested before the arguments, so an unbound Controller returns 0 even when the third argument
  // would be refused.
  if (!App(f)->IsBound()) return 0;
  if (RefusesArguments(f)) return NoCall("Error using oleMethodVoid(app, name, ...)");
  const MethodArguments args = ArgumentsOf(f);
  App(f)->CallMethodVoid(Member(f), args.array, args.count);
  return 0;
}

int OleMethodAutoVal(XUserFunction* f) {
  if (!Check(f, kPlain)) return 1;
  auto* result = builtin::Result<CArray>(f, kTypeArray);
  // Emptied ahead of both early returns, so an unbound Controller or a refused argument yields an
  // empty Array.
  result->clear();
  if (!App(f)->IsBound()) return 0;
  if (RefusesArguments(f)) return NoCall("Error using oleMethodAutoVal(app, name, ...)");
  const MethodArguments args = ArgumentsOf(f);
  wxVariant scratch;
  App(f)->CallMethod(Member(f), args.array, args.count, scratch, result);
  return 0;
}

// The typed method calls: the result's kind decides; take answers whether it could use it.
template <typename T, typename Take>
int TypedMethod(XUserFunction* f, int resultType, const char* refusal, Take take) {
  if (!Check(f, kPlain)) return 1;
  // Made before the call, so an unbound Controller or an unusable answer leaves the result as it
  // was created.
  T* result = builtin::Result<T>(f, resultType);
  if (!App(f)->IsBound()) return 0;
  const MethodArguments args = ArgumentsOf(f);
  wxVariant answer;
  // Passes no Array, because take needs the raw variant to judge its type.
  App(f)->CallMethod(Member(f), args.array, args.count, answer, nullptr);
  return take(answer, *result) ? 0 : NoCall(refusal);
}

int OleMethodString(XUserFunction* f) {
  // Takes whatever comes: an answer that is no string is turned into text, a long of 42 into "42".
  // As it always returns true, the empty refusal text is never used.
  return TypedMethod<CString>(f, kTypeString, "", [](const wxVariant& v, CString& r) {
    r = platform::FromWx(v.GetType() == "string" ? v.GetString() : v.MakeString()).c_str();
    return true;
  });
}

int OleMethodBool(XUserFunction* f) {
  return TypedMethod<CBool>(f, kTypeBool, "Error using OleMethodBool(app, name, ...)",
                            [](const wxVariant& v, CBool& r) {
                              // The kind must match exactly; a long of 1 does not pass as true.
                              // The test precedes the assignment, so a rejected answer does not
                              // touch r.
                              if (v.GetType() != "bool") return false;
                              r = v.GetBool() ? 1 : 0;
                              return true;
                            });
}

int OleMethodLong(XUserFunction* f) {
  return TypedMethod<CLong>(f, kTypeNumber, "Error using OleMethodLong(app, name, ...)",
                            [](const wxVariant& v, CLong& r) {
                              if (v.GetType() != "long") return false;
                              // Keeps 32 bits, which matters where the platform's long is wider.
                              r = int32_t(v.GetLong());
                              return true;
                            });
}

int OleMethodDouble(XUserFunction* f) {
  return TypedMethod<CDouble>(f, kTypeReal, "Error using OleMethodDouble(app, name, ...)",
                              [](const wxVariant& v, CDouble& r) {
                                // No widening from whole numbers: a method that answers 3 as a
                                // long is not accepted here.
                                if (v.GetType() != "double") return false;
                                r = v.GetDouble();
                                return true;
                              });
}

int OleMethodObject(XUserFunction* f) {
  return TypedMethod<CController>(f, kTypeController,
                                  "Error using OleMethodObject(app, name, ...)",
                                  [](const wxVariant& v, CController& r) {
                                    // An empty object means that the variant held none. Otherwise
                                    // it is moved into the result Controller, and the local must
                                    // not be used afterwards.
                                    auto object = platform::ObjectOfVariant(v);
                                    if (!object) return false;
                                    r.AttachObject(std::move(object));
                                    return true;
                                  });
}

using namespace builtin_kind;

// The number is the highest count of arguments a function looks at, not the count it requires: the
// OleMethod rows say 4 but need only the Controller and the name, and OleCreateObject says 2 but
// needs one.
const BuiltinRow kOleBuiltins[] = {
    {"OleCreateObject", OleCreateObject, 2, F},
    {"OleSetBoolProp", OleSetBoolProp, 3, P},
    {"OleGetBoolProp", OleGetBoolProp, 2, F},
    {"OleGetBoolPropArg", OleGetBoolPropArg, 4, F},
    {"OleSetLongProp", OleSetLongProp, 3, P},
    {"OleGetLongProp", OleGetLongProp, 2, F},
    {"OleGetLongPropArg", OleGetLongPropArg, 4, F},
    {"OleSetDoubleProp", OleSetDoubleProp, 3, P},
    {"OleGetDoubleProp", OleGetDoubleProp, 2, F},
    {"OleGetDoublePropArg", OleGetDoublePropArg, 4, F},
    {"OleSetStringProp", OleSetStringProp, 3, P},
    {"OleGetStringProp", OleGetStringProp, 2, F},
    {"OleGetStringPropArg", OleGetStringPropArg, 4, F},
    {"OleGetProp", OleGetProp, 4, F},
    {"OleSetProp", OleSetProp, 3, P},
    {"OleSetPropArg", OleSetPropArg, 4, P},
    {"OleGetObjectProp", OleGetObjectProp, 2, F},
    {"OleGetObjectPropArg", OleGetObjectPropArg, 4, F},
    {"OleCall", OleCall, 4, F},
    {"OleMethodVoid", OleMethodVoid, 4, P},
    {"OleMethodAutoVal", OleMethodAutoVal, 4, F},
    {"OleMethodString", OleMethodString, 4, F},
    {"OleMethodBool", OleMethodBool, 4, F},
    {"OleMethodLong", OleMethodLong, 4, F},
    {"OleMethodDouble", OleMethodDouble, 4, F},
    {"OleMethodObject", OleMethodObject, 4, F},
};

// Adding or removing a row stops the build until this count is changed too.
static_assert(std::size(kOleBuiltins) == 26, "the OLE set has 26 names");

}  // namespace

void RegisterOleFunctions() {
  RegisterBuiltinRows(kOleBuiltins);
}
