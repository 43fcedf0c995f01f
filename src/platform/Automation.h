// The seam between the scripts' automation objects and the system's automation service: a
// back-end binds to a server by its program identifier and hands out objects, and an object
// calls one member by name with positional wxVariant arguments and a wxVariant result.
//
// This build's back-end never binds (there is no automation service on Linux); the tests put a
// fake of their own in its place. A Windows back-end implements the same contract over
// IDispatch, and has to keep to it:
// - Invoke looks the member up by name (GetIDsOfNames, locale LOCALE_SYSTEM_DEFAULT), converts
//   the arguments and hands them to Invoke in OLE's reverse order (the last argument in slot
//   0). A property write passes DISPID_PROPERTYPUT as its one named argument and asks for no
//   result; its last argument is the value written, the ones before it are index arguments.
// - Arguments by wxVariant kind: null -> VT_NULL, "long" -> VT_I4, "char" -> VT_I1, "double"
//   -> VT_R8, "bool" -> VT_BOOL (VARIANT_TRUE or 0), "string" -> a new BSTR, "datetime" ->
//   VT_DATE through the DOS date-and-time form, an object variant -> VT_DISPATCH (one more
//   reference for the call), "list" and "stringlist" -> a SAFEARRAY of VT_VARIANT, lower bound
//   0, items converted one by one; any other kind fails the call before it is made.
// - Results by base type: VT_EMPTY leaves the result as it was, VT_NULL makes it null, VT_I2
//   and VT_I4 give "long", VT_R4 and VT_R8 "double", VT_BOOL "bool" (any non-zero value is
//   true), VT_DATE "datetime", VT_BSTR "string" (absent or empty: empty text; up to the first
//   NUL otherwise), VT_DISPATCH an object variant that owns the reference, an array of
//   VT_VARIANT one flat "list" of its elements in storage order; other types are refused.
//   Everything the call owned (BSTRs, arrays, references) is released before Invoke returns.
// - Failures write one line to the standard error stream: "dispatchPtr == NULL ", "Unable to
//   find IDs for member and its arguments", "Unable to convert Variant To Ole", or "Ole
//   Exception  : " with the member and what the HRESULT means ("%s: method or property not
//   found.", "%s: Type mismatch, argument %d.", ...). The caller's result is left as it was.
// - GetProperty and GetObject read a property without arguments and may follow dotted member
//   paths ("Range.Value"); they report only to the toolkit's log.
// All of it runs on the GUI thread, inside a script's evaluation.
#pragma once

#include <wx/string.h>
#include <wx/variant.h>

#include <memory>
#include <vector>

namespace platform {

// How a member is called: as a method, a property read or a property write.
enum class AutomationAction { Method = 1, Get = 2, Put = 4 };

// One server object. Destroying it releases the object; it never asks the server to quit.
class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
  // Calls member with the arguments, first parameter first; true when the call succeeded. On
  // success the result holds what the member gave back (an object result as an object
  // variant); on failure the result is unchanged and one line went to the error stream.
  virtual bool Invoke(const wxString& member, AutomationAction action,
                      const std::vector<wxVariant>& arguments, wxVariant& result) = 0;
  // The property's value; the null variant when it cannot be read.
  virtual wxVariant GetProperty(const wxString& member) = 0;
  // The object the property holds; null when it cannot be read or is no object.
  virtual std::unique_ptr<AutomationObject> GetObject(const wxString& member) = 0;
  // Asks the server to end (its "Quit" method); failures are not reported.
  virtual void Quit() = 0;
};

class AutomationBackend {
 public:
  virtual ~AutomationBackend() = default;
  // Attaches to the running server registered for the identifier, or starts one.
  virtual std::unique_ptr<AutomationObject> GetInstance(const wxString& programId) = 0;
  // Starts a new server of the identifier; the fallback when GetInstance finds none.
  virtual std::unique_ptr<AutomationObject> CreateInstance(const wxString& programId) = 0;
};

// The back-end in use: the one given to SetAutomationBackend, else this build's own, which
// never binds.
AutomationBackend& GetAutomationBackend();
// Not owned; null restores this build's own. For tests.
void SetAutomationBackend(AutomationBackend* backend);

// An object result or argument as a wxVariant: the variant shares the object, which is
// released when the last variant holding it goes. Its kind is kObjectVariantType.
extern const char* const kObjectVariantType;
wxVariant MakeObjectVariant(std::shared_ptr<AutomationObject> object);
// The object a variant holds; null for any other variant.
std::shared_ptr<AutomationObject> ObjectOfVariant(const wxVariant& v);

}  // namespace platform
