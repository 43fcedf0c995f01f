// The OLE set over this build's back-end, which never binds, and over a fake back-end that
// records what the built-ins send and answers from a table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "HostTestSupport.h"
#include "host/Controller.h"
#include "platform/Automation.h"
#include "script/tree/Var.h"

using namespace host_test;

namespace ole_test {

// A variant as text: kind:value, lists in brackets, "null" for the null variant.
std::string Shown(const wxVariant& v) {
  // The null test comes first, so a null variant never reaches the conversions below. An item can
  // be null as well: a list of 1, "two" and a null variant reads [long:1,string:two,null].
  if (v.IsNull()) return "null";
  if (v.GetType() == "list") {
    std::string out = "[";
    for (size_t i = 0; i < v.GetCount(); ++i) out += (i ? "," : "") + Shown(v[i]);
    return out + "]";
  }
  return v.GetType().utf8_string() + ":" + v.MakeString().utf8_string();
}

// What the fake servers were sent, and what they answer: a member missing from answers fails.
struct FakeServers {
  // The action is the number behind the enum value: a method call is logged as "1
  // Run(long:7,string:b)" and a put as "4 Cell(long:1)". Property and object reads carry the words
  // "get" and "object" instead, so the log also tells which route a built-in took.
  std::vector<std::string> calls;  // "<action> <member>(<arguments>)"
  // Keyed by the member name alone, so a call, a property read and an object read of one name
  // share an entry. A null variant stored here still counts as an answer for Invoke and GetObject.
  std::map<std::string, wxVariant> answers;
  std::set<std::string> running;    // bound by GetInstance
  std::set<std::string> creatable;  // bound only by the fallback
  int quits = 0;
  // Counts destroyed FakeObjects, whether they came from the back-end or from an object read.
  int released = 0;
};

// Keeps no state of its own: each object, also one got through another, writes to the same
// FakeServers, so a test sees the calls to all of them in one list and in order. The servers must
// outlive each object, because the destructor still counts there.
class FakeObject : public platform::AutomationObject {
 public:
  explicit FakeObject(FakeServers& servers) : servers_(servers) {}
  ~FakeObject() override { ++servers_.released; }

  // The call is logged before the lookup, so a call that fails appears in the list too. On failure
  // result stays as the caller passed it.
  bool Invoke(const wxString& member, platform::AutomationAction action,
              const std::vector<wxVariant>& arguments, wxVariant& result) override {
    std::string line = std::to_string(int(action)) + " " + member.utf8_string() + "(";
    for (size_t i = 0; i < arguments.size(); ++i) line += (i ? "," : "") + Shown(arguments[i]);
    servers_.calls.push_back(line + ")");
    const auto found = servers_.answers.find(member.utf8_string());
    if (found == servers_.answers.end()) return false;
    result = found->second;
    return true;
  }
  // Has no way to report failure: a missing member gives a null variant, the same as a member
  // whose answer is null. The built-ins then complain about the type, as in "Missing : type is
  // null".
  wxVariant GetProperty(const wxString& member) override {
    servers_.calls.push_back("get " + member.utf8_string());
    const auto found = servers_.answers.find(member.utf8_string());
    return found == servers_.answers.end() ? wxVariant() : found->second;
  }
  // Only the presence of the member counts, its value is ignored. That is why a test can enter
  // {"Document", wxVariant()} and still get an object.
  std::unique_ptr<platform::AutomationObject> GetObject(const wxString& member) override {
    servers_.calls.push_back("object " + member.utf8_string());
    if (!servers_.answers.count(member.utf8_string())) return nullptr;
    return std::make_unique<FakeObject>(servers_);
  }
  void Quit() override { ++servers_.quits; }

 private:
  FakeServers& servers_;
};

// Binds by two separate lists, so a test chooses by the server name which of the two ways
// succeeds: "Fake.Server" is found running, "Fake.Fallback" has to be created.
class FakeBackend : public platform::AutomationBackend {
 public:
  explicit FakeBackend(FakeServers& servers) : servers_(servers) {}
  std::unique_ptr<platform::AutomationObject> GetInstance(const wxString& id) override {
    if (!servers_.running.count(id.utf8_string())) return nullptr;
    return std::make_unique<FakeObject>(servers_);
  }
  std::unique_ptr<platform::AutomationObject> CreateInstance(const wxString& id) override {
    if (!servers_.creatable.count(id.utf8_string())) return nullptr;
    return std::make_unique<FakeObject>(servers_);
  }

 private:
  FakeServers& servers_;
};

// Has to be called from inside the script, because RunZelt switches the debug flag on again before
// each run.
int OleTestDebugOff(XUserFunction*) {
  SetDebug(false);
  return 0;
}

// Runs body with "Check variables" off, as a script that switched it off would.
ScriptRun RunUnchecked(const std::string& body) {
  // The host registers its sets during the first run of the process. Registering the extra
  // procedure before that would put its name ahead of theirs.
  RunMain("");  // the host's sets first
  RegProc("ole_test_debugoff", OleTestDebugOff, 0);
  return RunMain("ole_test_debugoff();\n" + body);
}

// NullList turns the fresh variant into an empty list; Append works only on a variant that is a
// list already.
wxVariant List(std::initializer_list<wxVariant> items) {
  wxVariant list;
  list.NullList();
  for (const wxVariant& item : items) list.Append(item);
  return list;
}

// Takes the name as scripts spell it, although the list of registered names holds lower case. Null
// when nothing is registered under the name.
XUserFunction* Registered(const std::string& name) {
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs(name.c_str()));
  return entry ? static_cast<XUserFunction*>(entry->func) : nullptr;
}

}  // namespace ole_test

using namespace ole_test;

// The back-end is a global setting that points into the fixture, so TearDown must take it out
// before the fixture dies. servers is declared ahead of backend because the back-end is built from
// a reference to it.
class OleBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    servers.running = {"Fake.Server"};
    servers.creatable = {"Fake.Fallback"};
    platform::SetAutomationBackend(&backend);
  }
  void TearDown() override { platform::SetAutomationBackend(nullptr); }

  FakeServers servers;
  FakeBackend backend{servers};
};

// The table is order and signature in one: "OleSetBoolProp 3P" means the name up to the blank,
// three arguments from the single digit after it, and a procedure because the last character is
// 'P'. A built-in added in the middle of either set needs its entry at the same place here, or
// each name after it fails.
TEST(OleAndGuiSets, RegisterTheirNamesInOrderAfterTheOtherSets) {
  // Names with argument counts, 'P' after a procedure's.
  const char* const names[] = {
      "OleCreateObject 2", "OleSetBoolProp 3P", "OleGetBoolProp 2", "OleGetBoolPropArg 4",
      "OleSetLongProp 3P", "OleGetLongProp 2", "OleGetLongPropArg 4", "OleSetDoubleProp 3P",
      "OleGetDoubleProp 2", "OleGetDoublePropArg 4", "OleSetStringProp 3P",
      "OleGetStringProp 2", "OleGetStringPropArg 4", "OleGetProp 4", "OleSetProp 3P",
      "OleSetPropArg 4P", "OleGetObjectProp 2", "OleGetObjectPropArg 4", "OleCall 4",
      "OleMethodVoid 4P", "OleMethodAutoVal 4", "OleMethodString 4", "OleMethodBool 4",
      "OleMethodLong 4", "OleMethodDouble 4", "OleMethodObject 4",
      // the user-interface set
      "CreateGauge 2", "UpdateGauge 2", "DeleteGauge 0P", "Beep 2P", "MessageBeep 1P",
      "GetMessage 2", "Message 1P", "MessageYesNo 2", "MessageBox 3", "ClearOutput 0P",
      "CloseOutput 0P", "NewOutput 1P", "CreateOutput 1P", "CopyOutput 0P", "SaveOutput 1P",
      "OutputExists 0", "HideWindow 0P", "ShowWindow 0P", "MaximizeWindow 0P",
      "RestoreWindow 0P", "MinimizeWindow 0P"};
  // An empty script is enough to have the host's sets registered, also when this test runs alone.
  RunMain("");
  wxArrayString registered;
  GetRegisteredFunctionNames(registered);
  // Index gives -1 for a name that is not there, and -1 is greater than no index, so a missing
  // first name stops the test here before first is used as an offset.
  const int first = registered.Index("olecreateobject");
  ASSERT_GT(first, registered.Index("array"));
  ASSERT_GT(first, registered.Index("openfile"));
  // Keeps the lookups in the loop inside the array.
  ASSERT_GE(registered.size(), size_t(first) + std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string entry = names[i];
    const std::string name = entry.substr(0, entry.find(' '));
    EXPECT_EQ(registered[size_t(first) + i], wxString(name).Lower()) << i;
    XUserFunction* f = Registered(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->Args(), entry[entry.find(' ') + 1] - '0') << name;
    EXPECT_EQ(f->isProc, entry.back() == 'P' ? 1 : 0) << name;
  }
  // The two names share one function even though NewOutput takes an argument and ClearOutput none.
  EXPECT_EQ(Registered("NewOutput")->callback, Registered("ClearOutput")->callback);
}

// Runs the same failing bind under both settings: with checks on it ends the script, with checks
// off the script goes on and each member answers with a neutral value of its kind.
TEST(OleOnLinux, NothingBindsAndEveryMemberDoesNothing) {
  const ScriptRun checked =
      RunMain("VAR c := OleCreateObject('Any.Server'); PRINT 'after';");
  EXPECT_NE(checked.errors.find("COM Error. Unable to Bind application"), std::string::npos)
      << checked.errors;
  // The PRINT comes after the failed bind, so its text must not appear.
  EXPECT_EQ(checked.out.find("after"), std::string::npos);

  const ScriptRun run = RunUnchecked(
      "VAR c := OleCreateObject('Any.Server', TRUE), a := {1, 2};\n"
      "probe(empty(c)); probe(typeof(c)); probe(sizeOf(c)); PRINT c;\n"
      "probe(OleGetBoolProp(c, 'Visible')); probe(OleGetLongPropArg(c, 'Count', a, 2));\n"
      "probe(OleGetDoubleProp(c, 'Width')); probe(OleGetStringProp(c, 'Name'));\n"
      "probe(OleGetProp(c, 'Items', a, 2)); probe(OleCall(c, 'Run', a, 2));\n"
      "probe(OleMethodAutoVal(c, 'List', a, 2)); probe(empty(OleGetObjectProp(c, 'Doc')));\n"
      "probe(OleMethodString(c, 'Text', NIL, 0)); OleMethodVoid(c, 'Go', 5, 0);\n"
      "OleSetStringProp(c, 'Name', 'x'); OleSetPropArg(c, 'Cell', a, 2);");
  // Probed holds the values of the last run only, as RunZelt empties it before each script; the
  // empty run inside RunUnchecked leaves nothing behind.
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(run.errors, "");
  // PRINT shows a value's short text, the server name; its print form names the kind.
  EXPECT_EQ(run.out, "Any.Server");
  EXPECT_EQ(CController("Any.Server").s(nullptr), std::string("Automation object_Any.Server"));
  const char* const expected[] = {"TRUE", "Controller", "1",  "FALSE", "0", "0",
                                  "",     "{}",         "{}", "{}",    "TRUE", ""};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    char text[64];
    Probed()[i]->printstr(text, sizeof text);
    EXPECT_STREQ(text, expected[i]) << i;
  }
  // Both values print as 0, so the text compared above cannot tell the whole number of the Long
  // read from the real of the Double read.
  EXPECT_EQ(Probed()[4]->type(), kTypeNumber);
  EXPECT_EQ(Probed()[5]->type(), kTypeReal);
}

// The count limits what is sent: {7,'b',2.5} with 2 sends 7 and 'b'. For the put, all three of
// {1,2,'v'} go out in one list and the value is the last. OleSetProp sends its whole value as one
// argument, so {{1,2},3} arrives as a list within a list. A controller among the arguments arrives
// as null.
TEST_F(OleBuiltins, ArgumentsAreTheFirstCountElementsAndAPutSendsTheLastAsItsValue) {
  servers.answers = {{"Run", List({wxVariant(1L), wxVariant("two")})}, {"Cell", wxVariant()}};
  const ScriptRun run = RunMain(
      "VAR c := OleCreateObject('Fake.Server'), r;\n"
      "r := OleCall(c, 'Run', {7, 'b', 2.5}, 2); probe(r);\n"
      "OleSetPropArg(c, 'Cell', {1, 2, 'v'}, 3);\n"
      "OleMethodVoid(c, 'Run', 5, 1); OleMethodVoid(c, 'Run', NIL, 3);\n"
      "OleMethodVoid(c, 'Run', {TRUE, c}, -1); OleMethodBool(c, 'Run', {TRUE, c}, 2);\n"
      "OleSetProp(c, 'Cell', {{1, 2}, 3});");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  const std::vector<std::string> expected = {
      "1 Run(long:7,string:b)",  "4 Cell(long:1,long:2,string:v)", "1 Run()", "1 Run()",
      "1 Run(bool:1,null)",      "4 Cell([[long:1,long:2],long:3])"};
  EXPECT_EQ(servers.calls, expected);
  ASSERT_EQ(Probed().size(), 1u);
  // The list the server answered comes back as a Zelt array, with the kinds of its items kept
  // apart.
  EXPECT_EQ(Probed()[0]->s(nullptr), std::string("{1,two}"));
}

// The order of the probes matters, since a built-in can keep its value between calls.
// OleMethodLong on Text shows 42 only because the call before it read Number, and OleMethodBool on
// Number shows TRUE only because Flag was read before. OleMethodString differs: it turns the long
// 42 into text, and gives "" after a failed call.
TEST_F(OleBuiltins, TypedResultsTakeOnlyTheirKind) {
  servers.answers = {{"Text", wxVariant("abc")}, {"Number", wxVariant(42L)},
                     {"Real", wxVariant(2.5)},   {"Flag", wxVariant(true)},
                     {"Nothing", wxVariant()}};
  const ScriptRun run = RunMain(
      "VAR c := OleCreateObject('Fake.Server');\n"
      "probe(OleMethodLong(c, 'Number', NIL, 0)); probe(OleMethodLong(c, 'Text', NIL, 0));\n"
      "probe(OleMethodString(c, 'Number', NIL, 0)); probe(OleMethodString(c, 'Missing', 0, 0));\n"
      "probe(OleMethodDouble(c, 'Real', NIL, 0)); probe(OleMethodBool(c, 'Flag', NIL, 0));\n"
      "probe(OleMethodBool(c, 'Number', NIL, 0)); probe(OleMethodAutoVal(c, 'Nothing', NIL, 0));\n"
      "probe(OleGetDoubleProp(c, 'Number')); probe(OleGetLongProp(c, 'Number'));\n"
      "PRINT 'after';");
  // Checks are on here, yet a failed call or a result of the wrong kind only writes a message: the
  // script must reach its last PRINT.
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(run.out, "after");
  // A result of another kind leaves the built-in's value as the last call of it left it.
  const char* const expected[] = {"42", "42", "42", "", "2.5", "TRUE", "TRUE", "{}", "0", "42"};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    char text[64];
    Probed()[i]->printstr(text, sizeof text);
    EXPECT_STREQ(text, expected[i]) << i;
  }
  EXPECT_NE(run.errors.find("Invoke Error calling Missing\n"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Number : type is long\n"), std::string::npos) << run.errors;
}

// Unlike OleMethodString, the property reads do not convert: Size holds the long 3, so the text
// "abc" from the read before stays. Each of the two built-ins reads Name successfully first, so
// each has a text to fall back on.
TEST_F(OleBuiltins, TextReadsGiveTheLastSuccessfulTextAfterAFailure) {
  servers.answers = {{"Name", wxVariant("abc")}, {"Size", wxVariant(3L)}};
  const ScriptRun run = RunMain(
      "VAR c := OleCreateObject('Fake.Server');\n"
      "probe(OleGetStringProp(c, 'Name')); probe(OleGetStringProp(c, 'Missing'));\n"
      "probe(OleGetStringProp(c, 'Size'));\n"
      "probe(OleGetStringPropArg(c, 'Name', {1}, 1)); probe(OleGetStringPropArg(c, 'Gone', {1}, 1));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 5u);
  for (const auto& text : Probed()) EXPECT_EQ(text->s(nullptr), std::string("abc"));
  EXPECT_NE(run.errors.find("Missing : type is null\n"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Size : type is long\n"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Error calling Gone\n"), std::string::npos) << run.errors;
}

// Quit needs the boolean TRUE as second argument; the number 1 does not ask for it. With d := {c}
// two controllers hold one object, and Quit must still go out once. In the last case the
// assignment to c lets go of the bound controller while the script is running.
TEST_F(OleBuiltins, QuitIsSentOnceAndOnlyByAControllerBoundToARunningServer) {
  struct Case {
    const char* body;
    int quits;
  };
  const Case cases[] = {
      {"VAR c := OleCreateObject('Fake.Server', TRUE);", 1},
      {"VAR c := OleCreateObject('Fake.Server', TRUE), d; d := {c}; d := 0;", 1},
      {"VAR c := OleCreateObject('Fake.Server', 1);", 0},
      {"VAR c := OleCreateObject('Fake.Fallback', TRUE); probe(empty(c));", 0},
      {"VAR c := OleCreateObject('Fake.Server', TRUE); c := OleCreateObject('', TRUE);", 1},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the counts of the case before have to be cleared.
    servers.quits = 0;
    servers.released = 0;
    const ScriptRun run = RunMain(c.body);
    ASSERT_FALSE(run.runTimeError) << c.body << run.errors;
    EXPECT_EQ(servers.quits, c.quits) << c.body;
    // One object is bound in each case, and it must be gone when the run ends, whether Quit was
    // sent or not.
    EXPECT_EQ(servers.released, 1) << c.body;
  }
}

// Covers two routes to an object. Document is read as a property and comes from GetObject, where
// its null answer does not matter. Open carries an object inside the variant that Invoke answers,
// which a method result and a read with arguments both have to unwrap.
TEST_F(OleBuiltins, ObjectResultsGiveNewBoundControllers) {
  servers.answers = {{"Document", wxVariant()}};
  servers.answers["Open"] = platform::MakeObjectVariant(std::make_shared<FakeObject>(servers));
  const ScriptRun run = RunMain(
      "VAR c := OleCreateObject('Fake.Server'), d, e;\n"
      "d := OleGetObjectProp(c, 'Document'); probe(empty(d)); probe(d);\n"
      "e := OleMethodObject(c, 'Open', NIL, 0); probe(empty(e));\n"
      "probe(empty(OleGetObjectPropArg(c, 'Open', {1}, 1)));\n"
      "probe(empty(OleGetObjectPropArg(c, 'Gone', {1}, 1)));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 5u);
  // The text ends in the server name, and a controller got from another object has none.
  EXPECT_EQ(Probed()[1]->s(nullptr), std::string("Automation object_"));
  for (size_t i : {0, 2, 3}) EXPECT_EQ(Probed()[i]->value(), 0.0) << i;  // bound
  // The failed read still gives a controller, but an empty one, and the script goes on.
  EXPECT_EQ(Probed()[4]->value(), 1.0);
  EXPECT_NE(run.errors.find("Unable to get object property : Gone\n"), std::string::npos);
}

// Works on the controllers directly, because the state of the target between the two reads is what
// counts.
TEST_F(OleBuiltins, AFailedObjectReadLeavesTheTargetUnbound) {
  servers.answers = {{"Document", wxVariant()}};
  CController app("Fake.Server");
  ASSERT_TRUE(app.Bind(false));
  CController target;
  // Keeps what the reads write to the standard error stream out of the test's own output.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(app.GetObjectProperty("Document", &target));
  EXPECT_FALSE(target.empty());
  EXPECT_FALSE(app.GetObjectProperty("Missing", &target));
  testing::internal::GetCapturedStderr();
  // The object it held is let go: an empty target says so to a script that checks.
  EXPECT_TRUE(target.empty());
  // This is the Document object alone: app is still alive here and holds its own.
  EXPECT_EQ(servers.released, 1);
}

// Only a name of exactly 1023 letters has an answer, so the call with m + 'xyz', 1026 bytes long,
// can succeed only if the name was cut.
TEST_F(OleBuiltins, NamesAreCutAt1023Bytes) {
  servers.answers = {{std::string(1023, 'm'), wxVariant(1L)}};
  const ScriptRun run = RunMain(
      "VAR c := OleCreateObject('Fake.Server'), m := '', i;\n"
      "FOR i := 1 TO 1023 DO m := m + 'm'; END;\n"
      "probe(OleMethodLong(c, m, NIL, 0)); probe(OleMethodLong(c, m + 'xyz', NIL, 0));\n"
      "OleSetStringProp(c, 'Text', m + 'abc');");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 2u);
  EXPECT_EQ(Probed()[0]->value(), 1.0);
  EXPECT_EQ(Probed()[1]->value(), 1.0);
  ASSERT_EQ(servers.calls.size(), 3u);
  // The limit holds for a text value too: 1026 bytes go in and 1023 are sent. Text has no answer,
  // but the fake logs a call before it looks one up.
  EXPECT_EQ(servers.calls[2], "4 Text(string:" + std::string(1023, 'm') + ")");
}

// Each call has one bad argument, further to the right each time: the controller, the argument
// array, the value, the count. OleCreateObject('') supplies an unbound controller without an
// error, so the arguments before the bad one pass. OleCall refuses 1 as its array, where
// OleMethodVoid takes 5.
TEST(OleArguments, ArgumentTypesAreCheckedInOrder) {
  for (const char* call : {"VAR r := OleGetBoolProp(1, 'x');",
                           "VAR r := OleCall(OleCreateObject(''), 'x', 1, 1);",
                           "OleSetLongProp(OleCreateObject(''), 'x', 1.5);",
                           "VAR r := OleGetLongPropArg(OleCreateObject(''), 'x', {}, 1.0);"}) {
    const ScriptRun run = RunMain(call);
    // The scripts must compile, so that the error comes from the check at run time.
    ASSERT_EQ(run.compileErrors, 0) << call;
    EXPECT_TRUE(run.runTimeError) << call;
    EXPECT_NE(run.errors.find("Wrong type or number of argument"), std::string::npos) << call;
  }
}
