// The callbacks of the core set, in five families: values, Arrays and vectors; mathematics;
// strings and conversions; files by name and open files; the system and the run. RegisterCoreFunctions (BuiltinSets.h) registers them.
#pragma once

#include "script/tree/XFunction.h"

namespace core_builtins {

// Values, Arrays and vectors.
int Array(XUserFunction* f);
int FVector(XUserFunction* f);
int IVector(XUserFunction* f);
int SizeOf(XUserFunction* f);
int TypeOf(XUserFunction* f);
int Structure(XUserFunction* f);
int ADel(XUserFunction* f);
int AAdd(XUserFunction* f);
int VAdd(XUserFunction* f);
int Defined(XUserFunction* f);
int Empty(XUserFunction* f);

// Mathematics.
int Abs(XUserFunction* f);
int ACos(XUserFunction* f);
int ASin(XUserFunction* f);
int ATan(XUserFunction* f);
int ATan2(XUserFunction* f);
int Cos(XUserFunction* f);
int CosH(XUserFunction* f);
int Ceil(XUserFunction* f);
int Exp(XUserFunction* f);
int Round(XUserFunction* f);
int Floor(XUserFunction* f);
int FMod(XUserFunction* f);
int Mod(XUserFunction* f);
int Log(XUserFunction* f);
int Log10(XUserFunction* f);
int Pow(XUserFunction* f);
int Sin(XUserFunction* f);
int SinH(XUserFunction* f);
int Sqrt(XUserFunction* f);
int Tan(XUserFunction* f);
int TanH(XUserFunction* f);
int Float(XUserFunction* f);
int Integer(XUserFunction* f);

// Strings and conversions.
int Contains(XUserFunction* f);
int CharPos(XUserFunction* f);
int Str(XUserFunction* f);
int Left(XUserFunction* f);
int Right(XUserFunction* f);
int Substring(XUserFunction* f);
int AtoL(XUserFunction* f);
int AtoF(XUserFunction* f);
int Chr(XUserFunction* f);
int StrUpr(XUserFunction* f);
int StrLwr(XUserFunction* f);
int AsciiToByte(XUserFunction* f);
int ByteToAscii(XUserFunction* f);

// Files by name, and the scripts' open files.
int FDelete(XUserFunction* f);
int FCopy(XUserFunction* f);
int FMove(XUserFunction* f);
int FOpen(XUserFunction* f);
int FClose(XUserFunction* f);
int FWrite(XUserFunction* f);
int FRead(XUserFunction* f);
int Eof(XUserFunction* f);
int FTell(XUserFunction* f);
int FSize(XUserFunction* f);
int FSeek(XUserFunction* f);

// The system and the run.
int ArgV(XUserFunction* f);
int GetEnv(XUserFunction* f);
int Quit(XUserFunction* f);
int Stop(XUserFunction* f);
int CheckOn(XUserFunction* f);
int ArgC(XUserFunction* f);
int Date(XUserFunction* f);
int GetDateTime(XUserFunction* f);
int System(XUserFunction* f);
int Exec(XUserFunction* f);
int Credits(XUserFunction* f);
int GetVersion(XUserFunction* f);
int GetVersionNumber(XUserFunction* f);
int GetHost(XUserFunction* f);

// A double truncated toward zero to 32 bits; NaN and values outside the range give the most
// negative integer, as the processor's conversion does.
int ToInt32(double x);

}  // namespace core_builtins
