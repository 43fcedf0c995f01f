// The core set's registration and its value built-ins: Arrays, vectors, type names and sizes,
// and the script's own functions and structure declarations.
#include <gtest/gtest.h>

#include "CoreBuiltinsSupport.h"
#include "script/RunTimeError.h"

using namespace host_test;
using namespace core_test;

namespace {

// The 73 core names in registration order, with their counts ('P' after a procedure's).
const char* const kCoreNames[] = {
    "array 1", "fvector 3", "ivector 3", "sizeOf 1", "typeof 1", "structure 1", "adel 2",
    "aadd 2P", "vadd 2", "defined 1", "argv 1", "getenv 1", "empty 1", "quit 1P", "stop 1P",
    "checkon 1P", "argc 0", "date 1", "getdatetime 0", "system 1", "exec 3", "abs 1", "acos 1",
    "asin 1", "atan 1", "atan2 2", "cos 1", "cosh 1", "ceil 1", "exp 1", "round 1", "floor 1",
    "fmod 2", "mod 2", "log 1", "log10 1", "pow 2", "sin 1", "sinh 1", "sqrt 1", "tan 1",
    "tanh 1", "float 1", "integer 1", "Contains 2", "charpos 2", "str 1", "left 1", "right 1",
    "substring 3", "atol 1", "atof 1", "chr 1", "strupr 1", "strlwr 1", "asciitobyte 1",
    "bytetoascii 1", "fdelete 1", "fcopy 2", "fmove 2", "frename 2", "fopen 2", "fclose 1P",
    "fwrite 3", "fread 3", "eof 1", "ftell 1", "fsize 1", "fseek 3", "CREDITS 0P",
    "GETVERSION 0", "GETVERSIONNUMBER 0", "GETHOST 0"};

// Finds a built-in by name in the table of registered functions, and gives null when the name is
// not there. The callers use it to reach the argument count, the procedure flag and the callback.
XUserFunction* CoreRegistered(const std::string& name) {
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs(name.c_str()));
  return entry ? static_cast<XUserFunction*>(entry->func) : nullptr;
}

// The callback behind host_test_debugoff. As a built-in it lets a script switch debugging off at a
// chosen point of its own run, which the test could not do from outside.
int DebugOff(XUserFunction*) {
  SetDebug(false);
  return 0;
}

}  // namespace

class CoreValues : public CoreTest {};

TEST_F(CoreValues, RegistersTheSeventyThreeNamesFirstInOrderWithTheirKinds) {
  RunMain("");  // starts the host
  wxArrayString names;
  GetRegisteredFunctionNames(names);
  // Test procedures registered before the host started may come first.
  ASSERT_GE(names.Index("array"), 0);
  // Index answers a negative number for a missing name, which would become a huge size_t. The
  // assertion above rules that out before the cast.
  const size_t first = size_t(names.Index("array"));
  ASSERT_GE(names.size(), first + std::size(kCoreNames));
  for (size_t i = 0; i < std::size(kCoreNames); ++i) {
    const std::string entry = kCoreNames[i];
    // "aadd 2P" splits at the blank into the name aadd, the count 2 and the mark P. The count is
    // read as one character, so the table can hold counts up to 9 only.
    const std::string name = entry.substr(0, entry.find(' '));
    // The registered list holds names in lower case, so sizeOf is compared as sizeof.
    EXPECT_EQ(names[first + i].utf8_string(), wxString(name).Lower().utf8_string()) << i;
    XUserFunction* f = CoreRegistered(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->Args(), entry[entry.find(' ') + 1] - '0') << name;
    EXPECT_EQ(f->isProc, entry.back() == 'P' ? 1 : 0) << name;
  }
  EXPECT_EQ(names[first + std::size(kCoreNames)], "openfile");  // the data set follows
  // Two names for one action: moving and renaming a file run the same callback.
  EXPECT_EQ(CoreRegistered("fmove")->callback, CoreRegistered("frename")->callback);
}

TEST_F(CoreValues, ArraysAreMadeGrownAndShrunkInTheCallersVariable) {
  // A negative size makes an empty Array, as 0 does. aadd stores a copy: a[4] stays 7 after v
  // becomes 8, and b[0][1][0] stays 2 after r's inner Array is changed to 9, so nested Arrays are
  // copied too. Deleting element 0 moves the rest down, which takes the 7 from index 4 to index 3.
  const ScriptRun run = RunMain(
      "VAR a := array(3), b := array(0), c := array(-2), v := 7, r;\n"
      "PRINT a; probe(sizeOf(b)); probe(sizeOf(c));\n"
      "aadd(a, 5); probe(sizeOf(a));\n"
      "aadd(a, v); v := 8; probe(a[4]);\n"
      "r := {1, {2, 3}}; aadd(b, r); r[1][0] := 9; probe(b[0][1][0]);\n"
      "probe(adel(a, 0)); probe(sizeOf(a)); probe(a[3]);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(run.out, "{NIL,NIL,NIL}");
  const double expected[] = {0, 0, 4, 7, 2, 1, 4, 7};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Probed()[i]->value(), expected[i]) << i;
  // Result 5 is adel's own answer, which prints like the Number 1 but must be a Bool.
  EXPECT_EQ(Probed()[5]->type(), kTypeBool);
}

TEST_F(CoreValues, AaddOfNilIsReportedAndTheScriptGoesOn) {
  // The message is written, yet the script runs on to PRINT and a keeps its two elements. This
  // differs from the wrong first argument below, which ends the run.
  const ScriptRun run = RunMain("VAR a := {1, 2}; aadd(a, NIL); probe(sizeOf(a)); PRINT 'after';");
  EXPECT_NE(run.errors.find("Aadd : Nothing to add!"), std::string::npos) << run.errors;
  EXPECT_EQ(run.out, "after");
  ASSERT_EQ(Probed().size(), 1u);
  EXPECT_EQ(Probed()[0]->value(), 2.0);
  EXPECT_TRUE(RunMain("aadd(3, 4);").runTimeError);  // a must be an Array
}

TEST_F(CoreValues, AdelRemovesByIndexOrFieldNameAndAnswersWhetherItDid) {
  RunMain("");  // the host's sets first
  // The name must be registered before the script that calls it is run.
  RegProc("host_test_debugoff", DebugOff, 0);
  // With three elements, the indexes 3 and -1 are outside and remove nothing. Removing field 'y'
  // leaves x and z, so p[1] is now z's 3. Field names are matched by case, so 'Y' finds nothing.
  // TRUE and the Real 1.0 are not taken as indexes: both answer FALSE and a still has three
  // elements.
  const ScriptRun run = RunZelt(
      "STRUCT POINT {x, y, z};\n"
      "PROCEDURE MAIN()\n"
      "  VAR a := {10, 20, 30}; POINT p;\n"
      "  host_test_debugoff();\n"
      "  p.x := 1; p.y := 2; p.z := 3;\n"
      "  probe(adel(a, 3)); probe(adel(a, -1)); probe(sizeOf(a));\n"
      "  probe(adel(p, 'y')); probe(sizeOf(p)); probe(p[1]);\n"
      "  probe(adel(p, 'Y')); probe(adel(a, TRUE)); probe(adel(a, 1.0)); probe(sizeOf(a));\n"
      "END;\n");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  const double expected[] = {0, 0, 3, 1, 2, 3, 0, 0, 0, 3};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Probed()[i]->value(), expected[i]) << i;

  // With checking on, an index of the wrong type is a run-time error instead of the FALSE seen
  // above.
  SetHostCheckArguments(true);
  const ScriptRun checked = RunMain("VAR a := {1}; probe(adel(a, 0.0));");
  EXPECT_TRUE(checked.runTimeError);
  EXPECT_NE(checked.errors.find("Wrong type in calling ADEL"), std::string::npos);
}

TEST_F(CoreValues, VectorsCountFromStartByStep) {
  struct Case {
    const char* call;
    int type;
    std::vector<double> elements;
  };
  // ivector truncates start and step before counting: 1.9 and 2.7 become 1 and 2 and give 1, 3, 5,
  // 7, where truncating real sums would give 1, 4, 7, 10. fvector takes '2.5' as a number and TRUE
  // as a step of 1. A mixed vadd gives an FVector with the FVector's elements first, whichever
  // side they stood on; two vectors of one type are joined in the order given.
  const Case cases[] = {
      {"fvector(5, 1, 0.5)", kTypeFVector, {1, 1.5, 2, 2.5, 3}},
      {"fvector(3, 0, 0)", kTypeFVector, {0, 0, 0}},
      {"fvector(2, '2.5', TRUE)", kTypeFVector, {2.5, 3.5}},
      {"fvector(-4, 1, 1)", kTypeFVector, {}},
      {"ivector(4, 1.9, 2.7)", kTypeIVector, {1, 3, 5, 7}},
      {"ivector(3, 0.5, 0.5)", kTypeIVector, {0, 0, 0}},
      {"ivector(3, -2, 3)", kTypeIVector, {-2, 1, 4}},
      {"vadd(FV({1.0, 2.0}), IV({3}))", kTypeFVector, {1, 2, 3}},
      {"vadd(IV({3}), FV({1.0, 2.0}))", kTypeFVector, {1, 2, 3}},
      {"vadd(IV({3}), IV({4, 5}))", kTypeIVector, {3, 4, 5}},
      {"vadd(FV({0.5}), FV({1.5}))", kTypeFVector, {0.5, 1.5}},
  };
  // One script holds all the rows, so the results come back in table order.
  std::string body;
  for (const Case& c : cases) body += std::string("probe(") + c.call + ");\n";
  const ScriptRun run = RunWithVectors(body);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Probed()[i]->type(), cases[i].type) << cases[i].call;
    EXPECT_EQ(Numbers(*Probed()[i]), cases[i].elements) << cases[i].call;
  }
  EXPECT_TRUE(RunMain("VAR v := fvector(2.0, 0, 0);").runTimeError);  // the count is a Number
}

TEST_F(CoreValues, VaddLeavesItsArgumentsAndRefusesOtherPairsOnlyWhenChecking) {
  // a and b are probed after vadd has used them, to show that the joined vector is a new one. The
  // pair of an Array and a vector is no error here: it answers the Number 0.
  const ScriptRun run = RunWithVectors(
      "VAR a := IV({3}), b := FV({1.0, 2.0}), c := vadd(a, b);\n"
      "probe(a); probe(b); probe(vadd({1}, b));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(Numbers(*Probed()[0]), std::vector<double>{3});
  EXPECT_EQ(Numbers(*Probed()[1]), (std::vector<double>{1, 2}));
  EXPECT_EQ(Probed()[2]->type(), kTypeNumber);
  EXPECT_EQ(Probed()[2]->value(), 0.0);

  // The same kind of pair becomes a run-time error once arguments are checked.
  SetHostCheckArguments(true);
  const ScriptRun checked = RunWithVectors("probe(vadd({1}, FV({1.0})));");
  EXPECT_TRUE(checked.runTimeError);
  EXPECT_NE(checked.errors.find("Wrong type in calling VAdd"), std::string::npos);
}

TEST_F(CoreValues, TypeNamesSizesAndEmptiness) {
  // value is pasted three times into the script, as the argument of typeof, sizeOf and empty, so
  // it must be an expression that can be evaluated repeatedly.
  struct Case {
    const char* value;
    const char* type;
    int size;
    bool empty;
  };
  // sizeOf gives bytes for Bool, Number and Real, characters for a String and elements for Arrays
  // and vectors. Emptiness is therefore not a size of 0: FALSE, 0 and 0.0 are empty with sizes 4,
  // 4 and 8.
  const Case cases[] = {
      {"NIL", "Nil", 0, true},          {"TRUE", "Bool", 4, false},
      {"FALSE", "Bool", 4, true},       {"1", "Number", 4, false},
      {"0", "Number", 4, true},         {"1.0", "Real", 8, false},
      {"0.0", "Real", 8, true},         {"'abc'", "String", 3, false},
      {"''", "String", 0, true},        {"{7}", "Array", 1, false},
      {"array(0)", "Array", 0, true},   {"fvector(10, 0, 0)", "FVector", 10, false},
      {"ivector(2, 0, 0)", "IVector", 2, false},
  };
  std::string body;
  // Each row prints its type name and a blank, and probes twice. The names gather in the output,
  // while the size and emptiness of row i land at results 2 * i and 2 * i + 1.
  for (const Case& c : cases)
    body += std::string("PRINT typeof(") + c.value + "), ' '; probe(sizeOf(" + c.value +
            ")); probe(empty(" + c.value + "));\n";
  const ScriptRun run = RunMain(body);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  std::string types;
  // The blank after the last name is kept, as the script prints one there too.
  for (const Case& c : cases) types += std::string(c.type) + " ";
  EXPECT_EQ(run.out, types);
  ASSERT_EQ(Probed().size(), 2 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Probed()[2 * i]->type(), kTypeNumber);
    EXPECT_EQ(Probed()[2 * i]->value(), cases[i].size) << cases[i].value;
    EXPECT_EQ(Probed()[2 * i + 1]->type(), kTypeBool);
    EXPECT_EQ(Probed()[2 * i + 1]->value(), cases[i].empty ? 1 : 0) << cases[i].value;
  }
}

TEST_F(CoreValues, DefinedAndStructureSeeTheScriptsOwnDeclarations) {
  // MAIN probes six times before it calls Inner, whose two probes come last. defined ignores case
  // and answers TRUE for the script's own functions and procedures, MAIN included. The global
  // variable count, the built-in sin and an unknown name all give FALSE.
  const ScriptRun run = RunZelt(
      "STRUCT POINT {x, y};\n"
      "VAR count := 1;\n"
      "FUNCTION Twice(n) RETURN 2 * n; END;\n"
      "PROCEDURE Inner()\n"
      "  probe(defined('twice')); probe(structure('POINT'));\n"
      "END;\n"
      "PROCEDURE MAIN()\n"
      "  probe(defined('Twice')); probe(defined('TWICE')); probe(defined('main'));\n"
      "  probe(defined('count')); probe(defined('sin')); probe(defined('nothing'));\n"
      "  Inner();\n"
      "END;\n");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 8u);
  // The first seven results are defined's answers; the eighth, at index 7, is what structure gave
  // and is checked apart.
  const double defined[] = {1, 1, 1, 0, 0, 0, 1};
  for (size_t i = 0; i < std::size(defined); ++i) {
    EXPECT_EQ(Probed()[i]->type(), kTypeBool) << i;
    EXPECT_EQ(Probed()[i]->value(), defined[i]) << i;
  }
  std::ostringstream fields;
  // Streaming the Array prints its elements, which shows the field names in the order of their
  // declaration.
  fields << *Probed()[7];
  EXPECT_EQ(Probed()[7]->type(), kTypeArray);
  EXPECT_EQ(fields.str(), "{x,y}");

  // An undeclared structure ends the script, where defined answers FALSE for an unknown name.
  const ScriptRun missing = RunMain("VAR s := structure('NOPE'); PRINT 'after';");
  EXPECT_TRUE(missing.runTimeError);
  EXPECT_NE(missing.errors.find("Structure not found"), std::string::npos);
  EXPECT_EQ(missing.out.find("after"), std::string::npos);
}
