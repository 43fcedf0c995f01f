/*
 * Lets a script value drive an automation server: Bind or AttachObject supplies the object, and
 * reads, writes and method calls then go to it as variants. Members test Usable first, so an
 * unbound Controller never reaches a server through them. Operations with arguments turn an Array
 * into a list of variants and go through Invoke as Method, Get or Put, while reads without
 * arguments use the object's own GetProperty or GetObject. Writes all meet in PutProperty. A
 * failed operation leaves a line on standard error, and the destructor settles whether the server
 * is told to quit.
 */
#include "host/Controller.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <iostream>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/RunTimeError.h"
#include "script/values/CArray.h"

using platform::AutomationAction;

namespace {

std::string Translated(const char* text) {
  return platform::FromWx(wxGetTranslation(text));
}

// One line on the standard error stream: the parts in order, then the line end.
void Report(const std::string& a, const std::string& b = std::string()) {
  std::cerr << a << b << '\n' << std::flush;
}

void WrongKind(const std::string& member, const wxVariant& v) {
  Report(member + Translated(" : type is "), platform::FromWx(v.GetType()));
}

wxString Wx(const std::string& text) {
  return platform::ToWx(text);
}

// The stores of the two text reads: the last text each read successfully.
std::string& PlainTextStore() {
  static std::string text;
  return text;
}

// Kept apart from the plain store, so a failed read with arguments never answers a text that the
// form without arguments read.
std::string& ArgumentTextStore() {
  static std::string text;
  return text;
}

}  // namespace

std::vector<wxVariant> ControllerArguments(CArray* args, int count) {
  std::vector<wxVariant> out;
  if (!args) return out;
  for (int i = 0; i < count; ++i) out.push_back((*args)[i].GetVariant());
  return out;
}

CController::CController(const std::string& serverName, bool quitOnDestroy)
    : CType(kTypeController), serverName_(serverName), quitOnDestroy_(quitOnDestroy) {}

// The object, the bound mark and the fallback mark are not listed and so start at their defaults.
// Passing the object along would make two values hold the same server object.
CController::CController(const CController& other)
    : CType(other), serverName_(other.serverName_), quitOnDestroy_(other.quitOnDestroy_) {}

CController::~CController() {
  wxLogNull quiet;
  if (byFallback_ && object_) {
    // A server started by the fallback is let go at once and never asked to quit.
    object_.reset();
    quitOnDestroy_ = false;
  }
  // Quit is sent through the object, so it has to come before the final release.
  if (object_ && quitOnDestroy_) object_->Quit();
  object_.reset();
}

CType* CController::copy() const {
  return CopyMarks(new CController(*this));
}

void CController::print(std::ostream& out) const {
  out << "Automation object_" << serverName_;
}

void CController::printstr(char* buffer, int size) const {
  // The size is tested before the cast, because a negative int would become a huge size_t and lift
  // the bound on the copy.
  if (buffer && size > 0) platform::CopyBounded(buffer, size_t(size), serverName_.c_str());
}

void CController::SetServerName(const std::string& name) {
  object_.reset();
  bound_ = false;
  serverName_ = name;
}

// Null leaves the present binding as it was. Since the name is emptied, a later Bind stops at its
// first test and keeps the attached object; SetServerName has to supply a name before Bind can
// work again.
void CController::AttachObject(std::shared_ptr<platform::AutomationObject> object) {
  if (!object) return;
  serverName_.clear();
  object_ = std::move(object);
  bound_ = true;
}

bool CController::Bind(bool report) {
  // Without a name nothing is raised, even with report set, and an object already held stays.
  if (serverName_.empty()) return false;
  wxLogNull quiet;
  // The old object goes before a new one is sought, so a failed Bind leaves a Controller unbound
  // even if it was bound before.
  object_.reset();
  platform::AutomationBackend& backend = platform::GetAutomationBackend();
  object_ = backend.GetInstance(Wx(serverName_));
  if (!object_) {
    object_ = backend.CreateInstance(Wx(serverName_));
    // The mark tells the destructor to release this object without sending Quit, whatever the quit
    // mark says.
    if (object_) byFallback_ = true;
  }
  bound_ = object_ != nullptr;
  if (!bound_ && report) ctRunTimeError("COM Error. Unable to Bind application");
  return bound_;
}

bool CController::CallMethod(const std::string& member, CArray* args, int count,
                             wxVariant& result, CType* target) {
  if (!Usable()) return false;
  // Cleared only once the Controller is known to be usable, so an unbound call leaves target
  // untouched. A failed call or a null result leaves it cleared.
  if (target) target->clear();
  if (!object_->Invoke(Wx(member), AutomationAction::Method, ControllerArguments(args, count),
                       result)) {
    Report("Invoke Error calling ", member);
    result.MakeNull();
  } else if (!result.IsNull() && target) {
    target->SetVariant(result);
  }
  return true;
}

bool CController::CallMethodVoid(const std::string& member, CArray* args, int count) {
  // The method's result is dropped. True means only that the Controller was bound and the call was
  // tried, as a failed Invoke answers true as well.
  wxVariant scratch;
  return CallMethod(member, args, count, scratch, nullptr);
}

wxVariant CController::GetProperty(const std::string& member,
                                   const std::vector<wxVariant>& arguments) {
  wxVariant result;
  if (!Usable()) return result;
  if (!object_->Invoke(Wx(member), AutomationAction::Get, arguments, result)) {
    Report(Translated("Unable to get property  : "), member);
    // A new null variant is returned, whatever Invoke may have put into result, because the typed
    // reads with arguments recognise a failure by null.
    return wxVariant();
  }
  return result;
}

bool CController::GetPropertyValue(const std::string& member, CArray* args, int count,
                                   CType* target) {
  if (!Usable() || !target) return false;
  target->clear();
  wxVariant result;
  // Invoke's own answer is used here, so a property that holds null counts as a success and is set
  // into target. Through GetProperty it would look like a failure.
  if (!object_->Invoke(Wx(member), AutomationAction::Get, ControllerArguments(args, count),
                       result)) {
    Report(Translated("Error calling "), member);
    return false;
  }
  target->SetVariant(result);
  return true;
}

wxVariant CController::ReadWithArguments(const std::string& member, CArray* args, int count) {
  return GetProperty(member, ControllerArguments(args, count));
}

bool CController::GetBoolProperty(const std::string& member) {
  if (!Usable()) return false;
  const wxVariant v = object_->GetProperty(Wx(member));
  // There is no separate null test in the forms without arguments, so a null result is reported as
  // a wrong kind, with "null" as its type.
  if (v.GetType() == "bool") return v.GetBool();
  WrongKind(member, v);
  return false;
}

bool CController::GetBoolProperty(const std::string& member, CArray* args, int count) {
  if (!Usable()) return false;
  const wxVariant v = ReadWithArguments(member, args, count);
  // Null covers both a failed read, which GetProperty has already reported, and a property that is
  // null; either way the default is given without a further line.
  if (v.IsNull()) return false;
  if (v.GetType() == "bool") return v.GetBool();
  WrongKind(member, v);
  return false;
}

int32_t CController::GetLongProperty(const std::string& member) {
  if (!Usable()) return 0;
  const wxVariant v = object_->GetProperty(Wx(member));
  if (v.GetType() == "long") return int32_t(v.GetLong());
  WrongKind(member, v);
  return 0;
}

int32_t CController::GetLongProperty(const std::string& member, CArray* args, int count) {
  if (!Usable()) return 0;
  const wxVariant v = ReadWithArguments(member, args, count);
  if (v.IsNull()) return 0;
  if (v.GetType() == "long") return int32_t(v.GetLong());
  WrongKind(member, v);
  return 0;
}

double CController::GetDoubleProperty(const std::string& member) {
  if (!Usable()) return 0.0;
  const wxVariant v = object_->GetProperty(Wx(member));
  // Kinds are compared by name and nothing is converted: a property that comes back as the long 3
  // is reported and read as 0.0.
  if (v.GetType() == "double") return v.GetDouble();
  WrongKind(member, v);
  return 0.0;
}

double CController::GetDoubleProperty(const std::string& member, CArray* args, int count) {
  if (!Usable()) return 0.0;
  const wxVariant v = ReadWithArguments(member, args, count);
  // Unlike the bool and long forms, this one reports null itself. A failed Invoke therefore writes
  // two lines, GetProperty's and this one, and a property that is null writes one.
  if (v.IsNull()) {
    Report(Translated("Error calling "), member);
    return 0.0;
  }
  if (v.GetType() == "double") return v.GetDouble();
  WrongKind(member, v);
  return 0.0;
}

std::string CController::GetStringProperty(const std::string& member) {
  // One store serves all Controllers: if one reads "abc" and the next read of this form fails on
  // another, that one answers "abc" too.
  std::string& store = PlainTextStore();
  if (!Usable()) return store;
  const wxVariant v = object_->GetProperty(Wx(member));
  if (v.GetType() == "string")
    store = platform::FromWx(v.GetString());
  else
    WrongKind(member, v);
  return store;
}

std::string CController::GetStringProperty(const std::string& member, CArray* args, int count) {
  std::string& store = ArgumentTextStore();
  if (!Usable()) return store;
  const wxVariant v = ReadWithArguments(member, args, count);
  if (v.IsNull())
    Report(Translated("Error calling "), member);
  else if (v.GetType() == "string")
    store = platform::FromWx(v.GetString());
  else
    WrongKind(member, v);
  return store;
}

bool CController::GetObjectProperty(const std::string& member, CController* target) {
  if (!Usable() || !target) return false;
  // The target lets go of what it held before it is filled again; when nothing comes back it
  // holds no object and so is no longer bound.
  target->SetServerName(std::string());
  std::shared_ptr<platform::AutomationObject> got = object_->GetObject(Wx(member));
  if (!got) {
    Report(Translated("Unable to get object property : "), member);
    return false;
  }
  target->AttachObject(std::move(got));
  return true;
}

bool CController::GetObjectProperty(const std::string& member, CController* target,
                                    CArray* args, int count) {
  if (!Usable() || !target) return false;
  // Emptied before the read, so target ends up unbound, not holding its earlier object, when no
  // object comes back.
  target->SetServerName(std::string());
  std::shared_ptr<platform::AutomationObject> got =
      platform::ObjectOfVariant(GetProperty(member, ControllerArguments(args, count)));
  if (!got) {
    Report(Translated("Unable to get object property : "), member);
    return false;
  }
  target->AttachObject(std::move(got));
  return true;
}

// Arguments keep their order with the value last: {3, "abc"} writes "abc" at index 3.
bool CController::PutProperty(const std::string& member, const std::vector<wxVariant>& arguments) {
  if (!Usable()) return false;
  wxVariant unused;
  if (!object_->Invoke(Wx(member), AutomationAction::Put, arguments, unused)) {
    // The line end is part of the translated text here; Report would add a second one.
    std::cerr << member << Translated(" : could not put property\n") << std::flush;
    return false;
  }
  return true;
}

bool CController::PutPropertyValue(const std::string& member, const wxVariant& value) {
  return PutProperty(member, {value});
}

bool CController::PutPropertyArgs(const std::string& member, CArray* args, int count) {
  return PutProperty(member, ControllerArguments(args, count));
}

bool CController::PutBoolProperty(const std::string& member, bool value) {
  return PutPropertyValue(member, wxVariant(value));
}

bool CController::PutLongProperty(const std::string& member, int32_t value) {
  // The cast selects the variant's long kind, the one GetLongProperty accepts when the value is
  // read back.
  return PutPropertyValue(member, wxVariant(long(value)));
}

bool CController::PutDoubleProperty(const std::string& member, double value) {
  return PutPropertyValue(member, wxVariant(value));
}

bool CController::PutStringProperty(const std::string& member, const std::string& value) {
  return PutPropertyValue(member, wxVariant(Wx(value)));
}
