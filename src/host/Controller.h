// CController: the script value (type 11, "Controller") through which a script drives an
// automation server. It binds to a server by program identifier, or receives an object that a
// property read or method call gave back, and then reads and writes properties and calls
// methods through the automation back-end (platform/Automation.h).
//
// A Controller is held by one variable or one result slot at a time: the engine moves it on
// assignment and never copies it there. copy() gives an unbound Controller of the same server
// name, which never asks a server to quit. While unbound every member operation does nothing:
// false, 0, 0.0, no text, and nothing written.
//
// Failures of a bound Controller's calls are written to the standard error stream (the
// "RunTime Errors" page) and never stop the script; only a failed bind with reporting raises a
// checked run-time error. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Automation.h"
#include "script/values/CType.h"

class CArray;

class CController : public CType {
 public:
  explicit CController(const std::string& serverName = std::string(), bool quitOnDestroy = false);
  // The server name and quit mark, unbound.
  CController(const CController& other);
  CController& operator=(const CController&) = delete;
  // Sends "Quit" when bound through GetInstance with the quit mark set; releases the object.
  ~CController() override;

  const void* data() const override { return nullptr; }
  int size() const override { return 1; }
  void* ptr() override { return nullptr; }
  using CType::operator=;
  CType* copy() const override;
  // "Automation object_" and the server name.
  void print(std::ostream& out) const override;
  // The server name alone.
  void printstr(char* buffer, int size) const override;
  void get(std::istream&) override {}
  const char* name() const override { return "Controller"; }
  int type() const override { return kTypeController; }
  int empty() const override { return bound_ ? 0 : 1; }
  // The null variant: a Controller handed to a server as an argument travels as null.
  wxVariant GetVariant() const override { return wxVariant(); }

  bool IsBound() const { return bound_; }
  const std::string& ServerName() const { return serverName_; }
  bool QuitOnDestroy() const { return quitOnDestroy_; }
  void SetQuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }

  // Drops the object (no "Quit"), unbinds and keeps the name for the next Bind.
  void SetServerName(const std::string& name);
  // Takes the object (nothing for null): bound, server name emptied.
  void AttachObject(std::shared_ptr<platform::AutomationObject> object);
  // Attaches to or starts the named server, else creates one (the fallback); false without a
  // name or when neither works, and then, with report, the checked run-time error
  // "COM Error. Unable to Bind application".
  bool Bind(bool report);

  // Method call with the first count elements of args; a non-null result is set into target
  // when one is given (cleared first). A failed call writes "Invoke Error calling <member>" and
  // leaves result null; it still answers true. False only when unbound.
  bool CallMethod(const std::string& member, CArray* args, int count, wxVariant& result,
                  CType* target);
  bool CallMethodVoid(const std::string& member, CArray* args, int count);

  // Property reads with arguments; the null variant on failure.
  wxVariant GetProperty(const std::string& member, const std::vector<wxVariant>& arguments);
  // The property read into target (cleared first); false on failure.
  bool GetPropertyValue(const std::string& member, CArray* args, int count, CType* target);
  // Typed reads: a result of another kind writes "<member> : type is <kind>" and gives the
  // default. The forms without arguments read dotted paths too.
  bool GetBoolProperty(const std::string& member);
  bool GetBoolProperty(const std::string& member, CArray* args, int count);
  int32_t GetLongProperty(const std::string& member);
  int32_t GetLongProperty(const std::string& member, CArray* args, int count);
  double GetDoubleProperty(const std::string& member);
  double GetDoubleProperty(const std::string& member, CArray* args, int count);
  // Each text form keeps the last text it read successfully, for the whole run of the
  // program, and answers it again when a read fails or finds another kind.
  std::string GetStringProperty(const std::string& member);
  std::string GetStringProperty(const std::string& member, CArray* args, int count);
  // The object the property holds, bound into target; on failure target is left unbound.
  bool GetObjectProperty(const std::string& member, CController* target);
  bool GetObjectProperty(const std::string& member, CController* target, CArray* args, int count);

  // Property writes: the last argument is the value, the ones before it index arguments.
  bool PutProperty(const std::string& member, const std::vector<wxVariant>& arguments);
  bool PutPropertyValue(const std::string& member, const wxVariant& value);
  bool PutPropertyArgs(const std::string& member, CArray* args, int count);
  bool PutBoolProperty(const std::string& member, bool value);
  bool PutLongProperty(const std::string& member, int32_t value);
  bool PutDoubleProperty(const std::string& member, double value);
  bool PutStringProperty(const std::string& member, const std::string& value);

 private:
  bool Usable() const { return bound_ && object_; }
  // The typed read with arguments, null when unbound or failed.
  wxVariant ReadWithArguments(const std::string& member, CArray* args, int count);

  std::string serverName_;
  std::shared_ptr<platform::AutomationObject> object_;
  bool bound_ = false;
  bool quitOnDestroy_ = false;
  bool byFallback_ = false;
};

// The first count elements of args as variants, element 0 first (none for a count below 1).
// Elements are read through the Array's element access, so a missing one raises its index
// error and travels as the whole Array.
std::vector<wxVariant> ControllerArguments(CArray* args, int count);
