/* The Zelt grammar. Each reduction builds expression nodes and fills the symbol tables of the
   parse state in CalcPlus; identifiers reach the parser already classified by CalcPlus::__name.

   Ownership while parsing: every node handed from one rule to the next is owned by its grammar
   value until a node adopts it. When error recovery throws a half-built construct away, the
   %destructor of each discarded value frees what it owns and takes the blocks, calls and array
   literals it had opened off the parse stacks, so a stale entry never outlives its node and a
   later rule never adopts a node that something else owns. Blocks thrown away this way are
   remembered, and Compile reports them as "Block error". */

/* Before the generated code renames yyparse, yylex and yyerror, which are also members of the
   lexer and the parser. */
%code top {
#include <wx/intl.h>

#include <cstring>
#include <string>

#include "platform/Text8.h"
#include "script/values/CArray.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/CalcPlus.h"
#include "script/lex/LexTokens.h"
#include "script/RunTimeError.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XCall.h"
#include "script/tree/XControl.h"
#include "script/tree/XEcho.h"
#include "script/tree/XFunction.h"
#include "script/tree/XImmediate.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

/* The grammar's way into the parse state (CalcPlus makes it a friend). */
class ZeltGrammar {
 public:
  static int Lex(CalcPlus* p) { return p->yylex(); }
  static const ZeltValue& Value(const CalcPlus* p) { return p->yylval; }
  static void Record(CalcPlus* p, const char* a, const char* b = nullptr, const char* c = nullptr) {
    p->yyerror(a, b, c);
  }
  static Var* Declare(CalcPlus* p, const char* name) { return p->AddVar(name); }
  static const char* KeepName(CalcPlus* p, const char* name) {
    p->declName_ = name ? name : "";
    return p->declName_.c_str();
  }
  static void AddShadow(CalcPlus* p, XFunction* f) { p->hostShadows_.Add(f); }
  static bool IsShadow(const CalcPlus* p, const XFunction* f) {
    for (ListIdx i(p->hostShadows_, 1); i; i++)
      if (i.cur == f) return true;
    return false;
  }
  static void NoteAbandonedBlock(CalcPlus* p) { p->blocksAbandoned_ = true; }
  static int& SyntaxToken(CalcPlus* p) { return p->syntaxToken_; }
  static std::string& PlacedName(CalcPlus* p) { return p->placedName_; }
  static const char*& PlacedFile(CalcPlus* p) { return p->placedFile_; }
};
}

%code {
/* At most 100 pending states, as the language has always allowed: the generated parser stores
   a state before it checks the room, so it gets one slot more. Deeper nesting ends the parse
   with "yacc stack overflow" instead of growing the stacks. */
#define YYINITDEPTH 101
#define YYMAXDEPTH 101
/* Bison's own two texts are only matched in zelt_error, never shown. */
#define YY_(Msgid) Msgid

int zelt_lex(ZeltValue* value, CalcPlus* parser);
void zelt_error(CalcPlus* parser, const char* message);

namespace {

/* Takes node off stack wherever it stands (normally on top); nothing when it is not there. */
void Unstack(LexStack& stack, const LexObj* node) {
  for (ListIdx i(stack, 0); i; i--) {
    if (static_cast<LexRef*>(i.cur)->Obj() == node) {
      stack.Remove(i.cur);
      return;
    }
  }
}

XBlock* TopBlock(CalcPlus* p) {
  return static_cast<XBlock*>(p->blockStack.Last());
}

/* A new block, open on blockStack and on a branch stack when given. */
XBlock* OpenBlock(CalcPlus* p, LexStack* branch) {
  auto* block = new XBlock;
  p->blockStack.Push(block);
  if (branch) branch->Push(block);
  return block;
}

/* Closes block: off every parse stack it is on. */
XBlock* CloseBlock(CalcPlus* p, XBlock* block) {
  Unstack(p->blockStack, block);
  Unstack(p->thenStack, block);
  Unstack(p->elseStack, block);
  return block;
}

/* A block whose construct was thrown away by error recovery. */
void DropBlock(CalcPlus* p, XBlock* block, bool owned) {
  if (!block) return;
  CloseBlock(p, block);
  ZeltGrammar::NoteAbandonedBlock(p);
  if (owned) delete block;
}

/* Gives node the position of the current input stream, or the engine's current position
   without file once the input has ended. Nodes of one file share its interned path. */
Expression* Place(CalcPlus* p, Expression* node) {
  if (!node) return node;
  const int kind = node->nodeType;
  const bool binary = kind == kNodeAr2 || kind == kNodeBool2 || kind == kNodeComparison;
  if (binary && node->Height() > kMaxExpressionDepth) {
    // Only chains of binary operators nest without bound (other nesting fills the parser's
    // stack first). Refused while still shallow enough to delete: the chain goes on from a
    // Nil, so a longer one never grows deeper, and the error keeps the script from running.
    ZeltGrammar::Record(p, platform::FromWx(wxGetTranslation("expression nested too deeply")).c_str());
    delete node;
    node = new XImmediate(new CNil);
  }
  std::string& lastName = ZeltGrammar::PlacedName(p);
  const char*& lastFile = ZeltGrammar::PlacedFile(p);
  /* A position left pending is read from its node: taken over before the node moves. */
  if (gPendingPosition.node == node) TakePendingPosition();
  if (LStream* s = YLex::lexstr) {
    node->line = s->line;
    node->pos = s->pos;
    if (!lastFile || s->name != lastName) {
      node->SetFile(s->name.c_str());
      lastName = s->name;
      lastFile = node->file;
    } else {
      node->file = lastFile;
    }
  } else {
    int line = 0, column = 0;
    GetCurrentLinePos(line, column, nullptr);
    node->line = line;
    node->pos = column;
    node->file = nullptr;
  }
  return node;
}

XCall* TopCall(CalcPlus* p) {
  return static_cast<XCall*>(p->callStack.Last());
}

XVariable* Reference(Var* v) {
  return new XVariable(v);
}

/* v := v + n */
Expression* Increment(Var* v, int32_t n) {
  Expression* sum = new XAr2(Reference(v), '+', new XImmediate(new CLong(n)));
  return Reference(v)->Add(sum);
}

/* An element or field of the container node. */
Expression* Indexed(Expression* container, Expression* index) {
  auto* node = new XVariable(container, &container->value);
  node->Add(container);
  node->Add(index);
  return node;
}

}  // namespace
}

%define api.prefix {zelt_}
%define api.pure full
%define api.value.type {ZeltValue}
%define api.token.prefix {TOK_}
%parse-param {CalcPlus* parser}
%lex-param {CalcPlus* parser}
%expect 0

%token <i> lxInt 257
%token <d> lxReal 258
%token <s> lxName 259
%token lxVar 260 lxStep 261 lxAssign 262 lxFunc 263 lxGe 264 lxLe 265 lxNe 266 lxEcho 267
%token lxStruct 268 lxNot 269 lxOr 270 lxAnd 271 lxImp 272 lxIf 273 lxThen 274 lxElse 275
%token lxEndl 276 lxTrue 277 lxFalse 278 lxNil 279 lxBegin 280 lxEnd 281 lxWhile 282 lxDo 283
%token lxFor 284 lxTo 285 lxInclude 286 lxRet 287 lxExit 288 lxConst 289
%token <node> lxUser 290
%token lxLoop 291
%token <s> lxString 292
%token lxProc 293 lxInc 294 lxDec 295 lxIfdef 296 lxEndif 297 lxDefine 298 lxUndef 299
%token lxIfndef 300
%token <var> yyVar 301
%token <func> yyFunc 302 yyProc 303
%token <var> yyConst 304
%token <fields> yyStruct 305

%type <node> block stat ret assign expr boolean term var const idx array callp callf
%type <i> step
%type <s> varname
%type <var> varcnst
%type <fresh> declf
%type <func> extern fname func
%type <block> thenblk

%destructor { delete $$; } <node> <fresh>
%destructor { DropBlock(parser, $$, true); } <block>
%destructor { DropBlock(parser, $$, false); } <opened>
%destructor { Unstack(parser->callStack, $$); delete $$; } <call>
%destructor { Unstack(parser->setStack, $$); delete $$; } <set>

/* From the loosest to the tightest binding. An assignment's right side reaches as far right
   as an expression can: 1 + v := 2 is 1 + (v := 2). */
%precedence lxAssign
%left lxOr
%left lxAnd
%precedence lxNot '!'
%nonassoc '<' '>' '=' lxNe lxGe lxLe
%left '+' '-'
%left '*' '/'

%%

/* Only declarations, structure types and functions stand at the top level. */
module
  : %empty
  | module decl varlist ';'
  | module struct ';'
  | module extern ';'
  | module func
  | module lxName { ZeltGrammar::Record(parser, "unknown symbol ", $2); yyerrok; }
  | module error ';' { ZeltGrammar::Record(parser, "error 7"); yyerrok; }
  ;

block
  : lxBegin <block>{ $$ = OpenBlock(parser, nullptr); } stats lxEnd
      { $$ = Place(parser, CloseBlock(parser, $2)); }
  ;

stats
  : %empty
  | stats decl varlist ';'
  | stats struct ';'
  | stats ';'
  | stats stat ';' { TopBlock(parser)->Add($2); }
  | stats error ';' { ZeltGrammar::Record(parser, "unknown error"); yyerrok; }
  | stats lxName { ZeltGrammar::Record(parser, "unknown symbol ", $2); yyerrok; }
  ;

decl
  : lxVar { parser->constFlag = 0; parser->curStruct = nullptr; } declstr
  | lxConst { parser->constFlag = 1; parser->curStruct = nullptr; } declstr
  | yyStruct { parser->constFlag = 0; parser->curStruct = $1; }
  ;

declstr
  : %empty
  | yyStruct { parser->curStruct = $1; }
  ;

varlist
  : vardecl
  | varlist ',' vardecl
  ;

vardecl
  : varname { ZeltGrammar::Declare(parser, $1); }
  | varname <var>{ $$ = parser->curVar = ZeltGrammar::Declare(parser, $1); } lxAssign expr
      {
        /* The initialiser is a statement standing where the declaration stands. */
        TopBlock(parser)->Add(Reference($2)->Add($4));
      }
  ;

varname
  : lxName { $$ = ZeltGrammar::KeepName(parser, $1); }
  | varcnst
      {
        $$ = $1->name;
        if (TopBlock(parser)->vars($$)) {
          ZeltGrammar::Record(parser, "variable ", $$, " already exist");
          yyerrok;
        }
      }
  ;

varcnst
  : yyVar
  | yyConst
  ;

/* Field names are read in name mode, so they may repeat names declared elsewhere. */
struct
  : lxStruct lxName
      {
        parser->nameMode = 1;
        parser->curStruct = new CArray;
        TopBlock(parser)->structs.Add(new LexStruct($2, yyStruct, parser->curStruct));
      }
    '{' strings '}' { parser->nameMode = 0; }
  ;

strings
  : lxName { parser->curStruct->add(new CString($1)); }
  | strings ',' lxName { parser->curStruct->add(new CString($3)); }
  ;

stat
  : block
  | callp
  | callf
  | assign
  | ret
  | lxExit { $$ = new XBreak; }
  | lxLoop { $$ = Place(parser, new XLoop); }
  | lxEcho <node>{ $$ = parser->curEcho = new XEcho; } echoes { $$ = Place(parser, $2); }
  | boolean lxImp stat { $$ = Place(parser, new XConditional($1, $3, nullptr)); }
  | lxIf boolean thenblk lxThen stats lxEnd
      {
        CloseBlock(parser, $3);
        $$ = Place(parser, new XConditional($2, $3, nullptr));
      }
  | lxIf boolean thenblk lxThen stats lxElse
      <block>{
        /* The THEN block is closed for names but stays open on thenStack. */
        Unstack(parser->blockStack, $3);
        $$ = OpenBlock(parser, &parser->elseStack);
      }
    stats lxEnd
      {
        CloseBlock(parser, $7);
        CloseBlock(parser, $3);
        $$ = Place(parser, new XConditional($2, $3, $7));
      }
  | lxWhile boolean lxDo <block>{ $$ = OpenBlock(parser, nullptr); } stats lxEnd
      { $$ = Place(parser, new XWhile($2, CloseBlock(parser, $4), nullptr)); }
  | lxFor yyVar lxAssign expr lxTo expr step lxDo <block>{ $$ = OpenBlock(parser, nullptr); }
    stats lxEnd
      {
        /* The start value is assigned once before the loop, in the enclosing block; the end
           value is evaluated again before every pass. */
        XBlock* body = CloseBlock(parser, $9);
        TopBlock(parser)->Add(Reference($2)->Add($4));
        Expression* cond = new XComparison(Reference($2), '{', $6);
        $$ = Place(parser, new XWhile(cond, body, Increment($2, $7)));
      }
  | lxFor '(' stat ';' expr ';' stat ')' <block>{ $$ = OpenBlock(parser, nullptr); }
    stats lxEnd
      {
        XBlock* body = CloseBlock(parser, $9);
        TopBlock(parser)->Add($3);
        $$ = Place(parser, new XWhile($5, body, $7));
      }
  | yyVar lxInc { $$ = Place(parser, Increment($1, 1)); }
  ;

/* The THEN block of an IF, opened once the condition is known. */
thenblk
  : %empty { $$ = OpenBlock(parser, &parser->thenStack); }
  ;

ret
  : lxRet { $$ = Place(parser, new XReturn); }
  | lxRet expr { $$ = Place(parser, new XReturn($2)); }
  ;

step
  : %empty { $$ = 1; }
  | lxStep lxInt { $$ = $2; }
  ;

echoes
  : expr { parser->curEcho->Add($1); }
  | echoes ',' expr { parser->curEcho->Add($3); }
  ;

assign
  : var lxAssign expr { $$ = Place(parser, $1->Add($3)); }
  | lxUser lxAssign expr { $$ = Place(parser, parser->UserSym($1, $3)); }
  ;

expr
  : term
  | expr '+' expr { $$ = Place(parser, new XAr2($1, '+', $3)); }
  | expr '-' expr { $$ = Place(parser, new XAr2($1, '-', $3)); }
  | expr '*' expr { $$ = Place(parser, new XAr2($1, '*', $3)); }
  | expr '/' expr { $$ = Place(parser, new XAr2($1, '/', $3)); }
  | '+' term { $$ = Place(parser, new XAr1('+', $2)); }
  | '-' term { $$ = Place(parser, new XAr1('-', $2)); }
  | '!' expr { $$ = Place(parser, new XBool1($2)); }
  | lxNot expr { $$ = Place(parser, new XBool1($2)); }
  | expr lxOr expr { $$ = Place(parser, new XBool2($1, '|', $3)); }
  | expr lxAnd expr { $$ = Place(parser, new XBool2($1, '&', $3)); }
  | lxNil { $$ = Place(parser, new XImmediate(new CNil)); }
  | lxTrue { $$ = Place(parser, new XImmediate(new CBool(1))); }
  | lxFalse { $$ = Place(parser, new XImmediate(new CBool(0))); }
  | expr '<' expr { $$ = Place(parser, new XComparison($1, '<', $3)); }
  | expr '>' expr { $$ = Place(parser, new XComparison($1, '>', $3)); }
  | expr '=' expr { $$ = Place(parser, new XComparison($1, '=', $3)); }
  | expr lxNe expr { $$ = Place(parser, new XComparison($1, '~', $3)); }
  | expr lxGe expr { $$ = Place(parser, new XComparison($1, '}', $3)); }
  | expr lxLe expr { $$ = Place(parser, new XComparison($1, '{', $3)); }
  | assign { $$ = Place(parser, $1); }
  ;

boolean
  : expr { $$ = Place(parser, $1); }
  ;

term
  : '(' expr ')' { $$ = Place(parser, $2); }
  | lxInt { $$ = Place(parser, new XImmediate(new CLong($1))); }
  | lxReal { $$ = Place(parser, new XImmediate(new CDouble($1))); }
  | lxString { $$ = Place(parser, new XImmediate(new CString($1))); }
  | lxEndl { $$ = Place(parser, new XEndl); }
  | callf
  | array
  | var
  | const
  | lxUser { $$ = Place(parser, parser->UserSym($1, nullptr)); }
  ;

var
  : yyVar { $$ = Reference($1); }
  | var idx { $$ = Indexed($1, $2); }
  ;

const
  : yyConst { $$ = Reference($1); }
  | const idx { $$ = Indexed($1, $2); }
  ;

idx
  : '[' expr ']' { $$ = $2; }
  | '.' { parser->nameMode = 1; } lxName
      {
        parser->nameMode = 0;
        $$ = Place(parser, new XImmediate(new CString($3)));
      }
  ;

array
  : '{' <set>{ $$ = new XSet; parser->setStack.Push($$); } elems '}'
      {
        Unstack(parser->setStack, $2);
        $$ = Place(parser, $2);
      }
  ;

elems
  : %empty
  | elem
  | elems ',' elem
  ;

elem
  : expr { static_cast<Expression*>(parser->setStack.Last())->Add($1); }
  ;

declf
  : lxFunc { $$ = parser->curFunc = new XFunction(0, nullptr); }
  | lxProc { $$ = parser->curFunc = new XFunction(1, nullptr); }
  ;

extern
  : declf lxName
      {
        XFunction* f = $1;
        f->SetName($2);
        f->parent = parser->root;
        parser->root->funcs.Add(new LexFunc($2, f->isProc ? yyProc : yyFunc, f));
        $$ = f;
      }
  | declf fname
      {
        XFunction* fresh = $1;
        XFunction* known = $2;
        if (fresh->isProc != known->isProc) {
          ZeltGrammar::Record(parser, "conflict with ", known->GetName());
          yyerrok;
        }
        if (dynamic_cast<XUserFunction*>(known)) {
          /* A host function outlives this parser and must stay as it is: whatever follows is
             parsed into a function of its own that is never linked. */
          fresh->SetName(known->GetName());
          fresh->parent = parser->root;
          ZeltGrammar::AddShadow(parser, fresh);
          $$ = fresh;
        } else {
          delete fresh;
          $$ = known;
        }
      }
  ;

fname
  : yyFunc
  | yyProc
  ;

func
  : extern '('
      <opened>{
        XFunction* f = $1;
        parser->nameMode = 1;
        parser->curFunc = f;
        parser->blockStack.Push(f);
        if (f->Defined() || ZeltGrammar::IsShadow(parser, f)) {
          ZeltGrammar::Record(parser, "symbol is already defined");
          yyerrok;
        }
        Place(parser, f);
        $$ = f;
      }
    locals
      <opened>{
        parser->nameMode = 0;
        auto* body = new XBlock;
        parser->curFunc->Add(body);
        parser->blockStack.Push(body);
        $$ = body;
      }
    ')' stats lxEnd ';'
      {
        Unstack(parser->blockStack, $5);
        Unstack(parser->blockStack, $3);
        $$ = $1;
      }
  ;

locals
  : %empty
  | local
  | locals ',' local
  ;

local
  : lxName { parser->curFunc->AddLocal($1, yyVar); }
  ;

callp
  : yyProc <call>{ $$ = new XCall($1); parser->callStack.Push($$); } '(' args ')'
      {
        Unstack(parser->callStack, $2);
        $$ = Place(parser, $2);
      }
  ;

callf
  : yyFunc <call>{ $$ = new XCall($1); parser->callStack.Push($$); } '(' args ')'
      {
        Unstack(parser->callStack, $2);
        $$ = Place(parser, $2);
      }
  | '&' '(' expr ')'
      <call>{
        $$ = new XDynamic($3, &parser->root->funcs);
        $3 = nullptr; /* the dynamic call owns the name expression now */
        parser->callStack.Push($$);
      }
    '(' args ')'
      {
        Unstack(parser->callStack, $5);
        $$ = Place(parser, $5);
      }
  ;

args
  : %empty
  | arg
  | args ',' arg
  ;

arg
  : expr { TopCall(parser)->Add($1); }
  | '*' var
      {
        $2->xref(1);
        TopCall(parser)->Add($2);
      }
  ;

%%

namespace {

const char* const kTokenNames[] = {
    "lxInt",    "lxReal",   "lxName",    "lxVar",    "lxStep",   "lxAssign", "lxFunc",
    "lxGe",     "lxLe",     "lxNe",      "lxEcho",   "lxStruct", "lxNot",    "lxOr",
    "lxAnd",    "lxImp",    "lxIf",      "lxThen",   "lxElse",   "lxEndl",   "lxTrue",
    "lxFalse",  "lxNil",    "lxBegin",   "lxEnd",    "lxWhile",  "lxDo",     "lxFor",
    "lxTo",     "lxInclude", "lxRet",    "lxExit",   "lxConst",  "lxUser",   "lxLoop",
    "lxString", "lxProc",   "lxInc",     "lxDec",    "lxIfdef",  "lxEndif",  "lxDefine",
    "lxUndef",  "lxIfndef", "yyVar",     "yyFunc",   "yyProc",   "yyConst",  "yyStruct"};
static_assert(sizeof kTokenNames / sizeof kTokenNames[0] == yyStruct - lxInt + 1,
              "one name per numbered token");
static_assert(int{TOK_lxInt} == int{lxInt} && int{TOK_lxUser} == int{lxUser} &&
                  int{TOK_yyStruct} == int{yyStruct},
              "the parser's token numbers are the lexer's");

/* The token's name as syntax errors show it, or empty for a token that has none. */
std::string TokenName(int token) {
  if (token == 0) return "end-of-file";
  if (token >= lxInt && token <= yyStruct) return kTokenNames[token - lxInt];
  if (token > 0 && token < 256 && std::strchr("!&()*+,-./;<=>[]^{}", token))
    return std::string("'") + static_cast<char>(token) + "'";
  return std::string();
}

}  // namespace

int zelt_lex(ZeltValue* value, CalcPlus* parser) {
  int token = ZeltGrammar::Lex(parser);
  if (token < 0) token = 0;  // the end of all input
  *value = ZeltGrammar::Value(parser);
  ZeltGrammar::SyntaxToken(parser) = token;
  return token;
}

void zelt_error(CalcPlus* parser, const char* message) {
  if (std::strcmp(message, "memory exhausted") == 0) {
    ZeltGrammar::Record(parser, "yacc stack overflow");
    return;
  }
  const std::string name = TokenName(ZeltGrammar::SyntaxToken(parser));
  const std::string text =
      name.empty() ? platform::FromWx(wxGetTranslation("illegal-symbol"))
                   : platform::FromWx(wxString::Format(wxGetTranslation("syntax error : %s"),
                                                       platform::ToWx(name)));
  ZeltGrammar::Record(parser, text.c_str());
}

/* The generated code renames yyparse to its own prefix; the member keeps the lexer's name. */
#undef yyparse

int CalcPlus::yyparse() {
  syntaxToken_ = 0;
  placedName_.clear();
  placedFile_ = nullptr;
  const int result = ::zelt_parse(this) == 0 ? 0 : 1;
  ForgetInputEnd();
  return result;
}
