// Token numbers shared by the lexer and the parser. Single-character tokens are the character
// codes themselves; the numbered tokens start after them.
#pragma once

enum LexToken : int {
  lxEndOfInput = -1,  // yylex at the end of all input
  lxIllegal = 255,    // a character that starts no token, or a malformed literal

  lxInt = 257,
  lxReal = 258,
  lxName = 259,
  lxVar = 260,
  lxStep = 261,
  lxAssign = 262,  // :=
  lxFunc = 263,
  lxGe = 264,  // >=
  lxLe = 265,  // <=
  lxNe = 266,  // <>
  lxEcho = 267,
  lxStruct = 268,
  lxNot = 269,
  lxOr = 270,
  lxAnd = 271,
  lxImp = 272,  // ->
  lxIf = 273,
  lxThen = 274,
  lxElse = 275,
  lxEndl = 276,
  lxTrue = 277,
  lxFalse = 278,
  lxNil = 279,
  lxBegin = 280,
  lxEnd = 281,
  lxWhile = 282,
  lxDo = 283,
  lxFor = 284,
  lxTo = 285,
  lxInclude = 286,
  lxRet = 287,
  lxExit = 288,
  lxConst = 289,
  lxUser = 290,  // left to a derived parser's name scanner
  lxLoop = 291,
  lxString = 292,
  lxProc = 293,
  lxInc = 294,  // ++
  lxDec = 295,  // --
  lxIfdef = 296,
  lxEndif = 297,
  lxDefine = 298,
  lxUndef = 299,
  lxIfndef = 300,
  yyVar = 301,  // names the parser's name scanner recognises
  yyFunc = 302,
  yyProc = 303,
  yyConst = 304,
  yyStruct = 305,
  lxUse = 306,  // beyond the parser's tokens: only meaningful after '#'
};

// Returned by a scanner that consumed input yielding no token (a comment, a macro use that
// pushed its expansion): yylex then scans on. A loop rather than a recursive call, so a long
// run of comments cannot exhaust the stack. yylex never returns it.
constexpr int lxRescan = -2;
