// The built-in library's frame: start-up, the registration of the data set, and the contract
// every built-in keeps (argument checks, procedure and function results, value reuse).
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "HostTestSupport.h"
#include "script/files/ScriptFiles.h"
#include "script/files/ZeltPaths.h"
#include "script/tree/Var.h"

using namespace host_test;

namespace {

// The 86 data names in registration order.
const char* const kDataNames[] = {
    "OpenFile", "CloseData", "GetDataFileName", "GetMovieFileNames", "SaveCopyAs", "Save",
    "GetNbCol", "GetNbLig", "GetNbFrames", "GetNbMarker", "GetNbMarkers", "GetDimension",
    "GetRate", "GetData", "PutData", "GetDataBuffer", "PutDataBuffer", "GetPlotBuffer",
    "GetPlotFirst", "GetPlotLast", "GetFirstFrame", "SetFirstFrame", "GetLastFrame",
    "SetLastFrame", "CutBorder", "GetMarkerName", "RenameMarker", "RenameMarkerEx",
    "GetMarkerNameS", "GetMarkerNum", "NewMarker", "NewMarkerEx", "DeleteMarker",
    "GetAnalogNbCol", "GetAnalogChannels", "GetAnalogNbLig", "GetAnalogFrames", "GetAnalogName",
    "GetAnalogRate", "GetAnalogNum", "GetAnalogData", "PutAnalogData", "SetAnalogData",
    "GetAnalogDataBuffer", "PutAnalogDataBuffer", "NewAnalog", "NewAnalogEx", "DeleteAnalog",
    "RenameAnalogChannel", "RenameAnalogChannelEx", "AddC3DScalar", "AddC3DScalarEx",
    "AddC3DAngle", "AddC3DAngleEx", "AddC3DPower", "AddC3DPowerEx", "AddC3DForce",
    "AddC3DForceEx", "AddC3DMoment", "AddC3DMomentEx", "AddC3DReaction", "AddC3DReactionEx",
    "GetScalarNames", "GetAngleNames", "GetPowerNames", "GetForceNames", "GetMomentNames",
    "GetReactionNames", "GetC3DParam", "SetEventPositionEx", "SetEventPosition",
    "GetEventPosition", "GetEventPositions", "GetEventNumber", "GetEventNames", "GetEventName",
    "GetEventContext", "GetEventContexts", "DeleteEvent", "GetEventNameFromFrame",
    "GetNbForcePlates", "AddForcePlate", "GetForcePlateInfo", "SetForcePlateInfo",
    "GetForcePlateData", "SetFullModelName"};

// Looks the name up in the function table and unwraps the entry to the object that holds the
// callback, argument slots and result value. A name that is not registered gives null, so callers
// check the pointer before using it.
XUserFunction* Registered(const char* name) {
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs(name));
  return entry ? static_cast<XUserFunction*>(entry->func) : nullptr;
}

// Returns without setting a result, to show what the caller receives in that case.
int LeavesNoValue(XUserFunction*) {
  return 0;
}

}  // namespace

TEST(ScriptHostStart, EmptyPathRegistersButLeavesFolderAndPathsUnsetThenAPathSetsThem) {
  // The path is remembered because an empty start must leave it as it was, whatever an earlier
  // test set.
  const wxString programBefore = GetZeltPrgmPath();
  InitScriptHost(wxString());
  EXPECT_EQ(GetScriptProgramFolder(), "");
  EXPECT_EQ(GetZeltPrgmPath(), programBefore);
  EXPECT_NE(Registered("GetData"), nullptr);
  EXPECT_EQ(GetFilePtr(0), nullptr);  // the file table is empty

  // Program path and include list are cleared first, so the values checked below can only come
  // from the second start.
  SetZeltPrgmPath(wxString());
  SetZeltIncludePaths(wxArrayString());
  const wxString folder = wxGetCwd();
  InitScriptHost(folder);
  EXPECT_EQ(GetScriptProgramFolder(), folder);
  EXPECT_EQ(GetZeltPrgmPath(), folder);
  // The size is asserted before element 0 is read.
  ASSERT_EQ(GetZeltIncludePaths().size(), 1u);
  EXPECT_EQ(GetZeltIncludePaths()[0], folder + "/include");
  CloseScriptHost();
  InitIncludeList();
  EXPECT_DOUBLE_EQ(GetScriptVersionNumber(), 5.1);
}

TEST(DataSet, RegistersTheEightySixNamesInOrderWithTheirKinds) {
  RunMain("");  // starts the host
  wxArrayString names;
  GetRegisteredFunctionNames(names);
  std::vector<std::string> data;
  // Index answers -1 for a missing name; the assertion stops the test before that is turned into a
  // huge unsigned start position.
  const int first = names.Index("openfile");
  ASSERT_GE(first, 0);
  // Copying starts at the first data name and ends after 86 entries, so functions registered
  // before or after the set do not matter. A foreign name inside the set would shift the rest and
  // fail the comparison by position.
  for (size_t i = size_t(first); i < names.size() && data.size() < std::size(kDataNames); ++i)
    data.push_back(names[i].utf8_string());
  ASSERT_EQ(data.size(), std::size(kDataNames));
  // The table lists names in lower case, so the expected spelling is lowered before comparing.
  for (size_t i = 0; i < data.size(); ++i)
    EXPECT_EQ(data[i], wxString(kDataNames[i]).Lower().utf8_string()) << i;

  // Holds the registered argument count and the procedure flag, 1 for a procedure and 0 for a
  // function.
  struct Kind {
    const char* name;
    int arguments;
    int procedure;
  } kinds[] = {{"CloseData", 0, 1}, {"PutData", 3, 1},      {"GetData", 2, 0},
               {"SetFirstFrame", 1, 1}, {"RenameMarkerEx", 4, 0}, {"GetForcePlateInfo", 5, 0},
               {"AddC3DAngleEx", 3, 1}, {"SetFullModelName", 1, 1}, {"GetNbMarker", 0, 0}};
  // The trace adds the built-in's name to a failure, since the checks in the loop are the same for
  // each entry.
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    XUserFunction* f = Registered(k.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Args(), k.arguments);
    EXPECT_EQ(f->isProc, k.procedure);
  }
  // Synonyms share their callback.
  EXPECT_EQ(Registered("GetNbLig")->callback, Registered("GetNbFrames")->callback);
}

class Contract : public HostTest {};

TEST_F(Contract, ProcedureYieldsNilAndAFunctionLeavingNoValueYieldsTrue) {
  // Registered as a function, not a procedure, so the script may use it in an expression.
  RegFunc("host_test_silent", LeavesNoValue, 0, 0);
  const ScriptRun run = RunMain("VAR x := host_test_silent(); CloseData(); probe(x);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 1u);
  EXPECT_EQ(Probed()[0]->type(), kTypeBool);
  EXPECT_EQ(Probed()[0]->value(), 1.0);
  // The nil is read from the built-in's own result slot, because the script calls CloseData as a
  // statement and keeps no result to probe.
  ASSERT_NE(Registered("CloseData")->value, nullptr);
  EXPECT_EQ(Registered("CloseData")->value->type(), kTypeNil);
}

TEST_F(Contract, WrongOrMissingArgumentsStopTheScriptNamingTheBuiltIn) {
  // Slots keep the values of the last call, whichever test made it: the bare call must find
  // them empty.
  XUserFunction* getData = Registered("GetData");
  ASSERT_NE(getData, nullptr);
  // Each slot is set to null after its value is freed; a pointer left behind would refer to freed
  // memory at the next call.
  for (int i = 0; i < getData->Args(); ++i) {
    delete getData->Param(i)->value;
    getData->Param(i)->value = nullptr;
  }
  // The calls cover a missing argument, a real where an integer index belongs, an integer where a
  // real value belongs, and a number where a text belongs.
  for (const char* call : {"GetData()", "GetData(1.0, 0)", "PutData(5, 0, 0)",
                           "GetMarkerNum(3)", "SaveCopyAs('x.c3d', 1.0)"}) {
    SCOPED_TRACE(call);
    // The PRINT is a marker: its text in the output would mean that the script went on after the
    // bad call.
    const ScriptRun run = RunMain(std::string(call) + "; PRINT 'after';");
    EXPECT_TRUE(run.runTimeError);
    EXPECT_EQ(run.out.find("after"), std::string::npos);
    EXPECT_NE(run.errors.find("Wrong type or number of argument"), std::string::npos);
    // Cuts the call at its parenthesis to get the name the message must contain, so "PutData(5, 0,
    // 0)" gives "PutData".
    const std::string name = std::string(call).substr(0, std::string(call).find('('));
    EXPECT_NE(run.errors.find("Error in function : " + name), std::string::npos) << run.errors;
  }
}

TEST_F(Contract, MoreArgumentsThanRegisteredAreRefusedWhenLinking) {
  // Also when a later call passes the right count, and only in the script that does it.
  for (const char* body : {"VAR x := GetData(0, 0, 0);", "PutData(0.5, 0, 0, 1); PutData(0.5, 0, 0);"}) {
    SCOPED_TRACE(body);
    const ScriptRun run = RunMain(body);
    // The error is counted at compile time, and the script never starts, so there is no run-time
    // error either.
    EXPECT_GT(run.compileErrors, 0);
    EXPECT_FALSE(run.runTimeError);
  }
  // The second body also holds a correct call that would store 0.5 here, so 0.0 proves that none
  // of its statements ran.
  EXPECT_EQ(trial->points->Get(0, 0), 0.0);  // nothing ran
  const ScriptRun next = RunMain("VAR x := GetData(0, 1);");
  EXPECT_EQ(next.compileErrors, 0);
  EXPECT_FALSE(next.runTimeError) << next.errors;
}

TEST_F(Contract, ALoopReusesTheCallsValueObject) {
  // This first run makes sure that the call has a value object whose address can be remembered.
  ASSERT_FALSE(RunMain("VAR x := GetData(0, 0);").runTimeError);
  XUserFunction* getData = Registered("GetData");
  const CType* value = getData->value;
  ASSERT_NE(value, nullptr);
  const ScriptRun run = RunMain("VAR i, s := 0.0; FOR i := 0 TO 99 DO s := s + GetData(i, 1); END; probe(s);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // The addresses are compared, not the contents: a hundred more calls must have written into the
  // same object.
  EXPECT_EQ(getData->value, value);
  // Sample i of column 1 is 1000 + i, so frames 0 to 99 add up to 100000 + 4950 = 104950.
  EXPECT_DOUBLE_EQ(Probed()[0]->value(), 100 * 1000.0 + 99 * 100 / 2.0);
}
