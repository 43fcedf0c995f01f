#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScriptTestSupport.h"
#include "script/values/CArray.h"
#include "script/values/CString.h"
#include "script/CalcPlus.h"
#include "script/tree/FunctionRegistry.h"
#include "script/lex/LexTokens.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XFunction.h"

using namespace zelt_test;

namespace {

// A parser without grammar: the tests drive its lexer and its declarations by hand.
class TestParser : public CalcPlus {
 public:
  using CalcPlus::CalcPlus;
  int yyparse() override { return 0; }
  using CalcPlus::AddVar;
  using CalcPlus::errors;
  using CalcPlus::yylex;
  using CalcPlus::yylval;

  // Opens a block inside the innermost one, as the grammar does for BEGIN.
  XBlock* Open() {
    auto* block = new XBlock;
    static_cast<XBlock*>(blockStack.Last())->Add(block);
    blockStack.Push(block);
    return block;
  }
  XFunction* AddFunction(const char* name, int isProc) {
    auto* f = new XFunction(isProc, name);
    root->funcs.Add(new LexFunc(name, isProc ? yyProc : yyFunc, f));
    return f;
  }
};

int HostStub(XUserFunction*) {
  return 0;
}

class ParseState : public EngineTest {
 protected:
  // A parser reading source; the file lives as long as the fixture.
  TestParser& Parser(const std::string& source) {
    parser_ = std::make_unique<TestParser>(dir_.File("s.zlt", source).c_str());
    return *parser_;
  }
  TempDir dir_;
  std::unique_ptr<TestParser> parser_;
};

TEST_F(ParseState, ConstructionLeavesOnlyTheRootBlockOpen) {
  TestParser p;
  ASSERT_NE(p.root, nullptr);
  EXPECT_EQ(p.blockStack.count, 1);
  EXPECT_EQ(p.blockStack.Last(), p.root);
  EXPECT_EQ(p.blockStack.kind, 1);
  EXPECT_EQ(p.callStack.kind, 2);
  EXPECT_EQ(p.nameMode, 0);
  EXPECT_EQ(p.constFlag, 0);
}

// A block that counts its deletions, to see who frees it.
class CountedBlock : public XBlock {
 public:
  explicit CountedBlock(int& deleted) : deleted_(deleted) {}
  ~CountedBlock() override { ++deleted_; }

 private:
  int& deleted_;
};

// Deleting the parser frees every node of the script exactly once, also a block still open on
// the parse stacks: the stacks only refer to their nodes (a double free would count twice, or
// trip the sanitizer run).
TEST_F(ParseState, ParserOwnsTheTreeStacksOnlyReferToIt) {
  int deleted = 0;
  auto p = std::make_unique<TestParser>();
  p->AddVar("g");
  auto* block = new CountedBlock(deleted);
  p->root->Add(block);
  p->blockStack.Push(block);
  p->thenStack.Push(block);
  p->AddVar("l");
  EXPECT_EQ(block->vars.count, 1) << "the open block holds the declaration";
  p->AddFunction("f", 0);
  EXPECT_EQ(p->blockStack.count, 2);

  p.reset();
  EXPECT_EQ(deleted, 1);
}

TEST_F(ParseState, ClassificationOrder) {
  RegFunc("ParseStateHost", HostStub, 1, 0);
  RegFunc("ParseStateShadowed", HostStub, 0, 1);
  TestParser& p = Parser(
      "x X count COUNT ParseStateHost parsestateshadowed f p point unknown begin\n"
      "x f ParseStateShadowed\n");
  Var* x = p.AddVar("x");
  Var* count = p.AddVar("Count");
  XFunction* f = p.AddFunction("f", 0);
  XFunction* shadow = p.AddFunction("PARSESTATESHADOWED", 0);
  XFunction* proc = p.AddFunction("p", 1);
  auto* fields = new CArray;
  p.root->structs.Add(new LexStruct("Point", yyStruct, fields));

  // Globals, ignoring letter case.
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, x);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, x);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, count);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, count);
  // A host function.
  EXPECT_EQ(p.yylex(), yyFunc);
  auto* host = static_cast<LexFunc*>(XUserFunction::funcs("parsestatehost"));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(p.yylval.func, host->func);
  // A script function hides the host procedure of the same name.
  EXPECT_EQ(p.yylex(), yyFunc);
  EXPECT_EQ(p.yylval.func, shadow);
  EXPECT_EQ(p.yylex(), yyFunc);
  EXPECT_EQ(p.yylval.func, f);
  EXPECT_EQ(p.yylex(), yyProc);
  EXPECT_EQ(p.yylval.func, proc);
  EXPECT_EQ(p.yylex(), yyStruct);
  EXPECT_EQ(p.yylval.fields, fields);
  EXPECT_EQ(p.yylex(), lxName);
  EXPECT_STREQ(p.yylval.s, "unknown");
  EXPECT_EQ(p.yylex(), lxBegin);

  // Inside a block, a local hides the global and a variable hides a function.
  p.Open();
  Var* localX = p.AddVar("X");
  Var* localF = p.AddVar("F");
  Var* localShadow = p.AddVar("ParseStateShadowed");
  EXPECT_NE(localX, x);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, localX);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, localF);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, localShadow);
  EXPECT_EQ(p.yylex(), lxEndOfInput);
}

TEST_F(ParseState, InnerDeclarationHidesOuterUntilTheBlockCloses) {
  TestParser& p = Parser("a a a");
  Var* outer = p.AddVar("a");
  EXPECT_EQ(p.AddVar("A"), outer) << "a repeated declaration keeps the first variable";
  EXPECT_EQ(p.root->vars.count, 1);

  p.Open();
  Var* inner = p.AddVar("a");
  EXPECT_NE(inner, outer);
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, inner);
  // Blocks opened deeper still see the nearest declaration.
  p.Open();
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, inner);
  p.blockStack.Pop();
  p.blockStack.Pop();
  EXPECT_EQ(p.yylex(), yyVar);
  EXPECT_EQ(p.yylval.var, outer);
}

TEST_F(ParseState, ConstantsAndNameMode) {
  TestParser& p = Parser("pi pi pi");
  p.constFlag = 1;
  Var* pi = p.AddVar("pi");
  p.constFlag = 0;
  EXPECT_TRUE(pi->isConst);
  EXPECT_EQ(p.yylex(), yyConst);
  EXPECT_EQ(p.yylval.var, pi);
  p.nameMode = 1;
  EXPECT_EQ(p.yylex(), lxName);
  EXPECT_STREQ(p.yylval.s, "pi");
  p.nameMode = 0;
  EXPECT_EQ(p.yylex(), yyConst);
}

TEST_F(ParseState, StructureVariableStartsWithItsFieldNames) {
  TestParser p;
  CArray fields;
  fields.add(new CString("x"));
  fields.add(new CString("y"));
  p.curStruct = &fields;
  Var* v = p.AddVar("v");
  p.curStruct = nullptr;
  Var* plain = p.AddVar("w");

  ASSERT_EQ(v->value->type(), kTypeArray);
  auto* record = static_cast<CArray*>(v->value);
  ASSERT_EQ(record->size(), 2);
  ASSERT_NE(record->FieldNames(), nullptr);
  EXPECT_NE(record->FieldNames(), &fields) << "the record owns its own copy of the names";
  EXPECT_EQ(record->index("y"), 1);
  std::ostringstream text;
  record->print(text);
  EXPECT_EQ(text.str(), "{x,y}");
  EXPECT_EQ(plain->value->type(), kTypeNil);
}

TEST_F(ParseState, UserSymbolIsRefusedWithAnError) {
  TestParser p;
  Expression* node = p.UserSym(new Expression, nullptr);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->value->type(), kTypeNil);
  delete node;
  ASSERT_EQ(p.errors->count, 1);
  EXPECT_STREQ(p.errors->head->StringValue(), "user symbols beginning with '@' are not supported");
}

}  // namespace
