// The registration table of the core set: every name in its fixed order, with its argument
// count and whether it is a procedure.
#include "host/CoreBuiltins.h"

#include <iterator>

#include "host/BuiltinSets.h"
#include "host/BuiltinTable.h"
#include "script/tree/FunctionRegistry.h"

namespace {

using namespace core_builtins;

using namespace builtin_kind;

// Each row gives the script name, its callback, the number of argument slots and F or P. The slot
// count must cover the highest index the callback asks for, since Arg raises an error for an index
// at or above it: substring with 3 slots can read arguments 0 to 2. The names fmove and frename
// share the callback FMove, so a change there affects both.
const BuiltinRow kCoreBuiltins[] = {
    {"array", Array, 1, F},       {"fvector", FVector, 3, F},
    {"ivector", IVector, 3, F},   {"sizeOf", SizeOf, 1, F},
    {"typeof", TypeOf, 1, F},     {"structure", Structure, 1, F},
    {"adel", ADel, 2, F},         {"aadd", AAdd, 2, P},
    {"vadd", VAdd, 2, F},         {"defined", Defined, 1, F},
    {"argv", ArgV, 1, F},        {"getenv", GetEnv, 1, F},
    {"empty", Empty, 1, F},       {"quit", Quit, 1, P},
    {"stop", Stop, 1, P},        {"checkon", CheckOn, 1, P},
    {"argc", ArgC, 0, F},        {"date", Date, 1, F},
    {"getdatetime", GetDateTime, 0, F}, {"system", System, 1, F},
    {"exec", Exec, 3, F},        {"abs", Abs, 1, F},
    {"acos", ACos, 1, F},         {"asin", ASin, 1, F},
    {"atan", ATan, 1, F},         {"atan2", ATan2, 2, F},
    {"cos", Cos, 1, F},           {"cosh", CosH, 1, F},
    {"ceil", Ceil, 1, F},         {"exp", Exp, 1, F},
    {"round", Round, 1, F},       {"floor", Floor, 1, F},
    {"fmod", FMod, 2, F},         {"mod", Mod, 2, F},
    {"log", Log, 1, F},           {"log10", Log10, 1, F},
    {"pow", Pow, 2, F},           {"sin", Sin, 1, F},
    {"sinh", SinH, 1, F},         {"sqrt", Sqrt, 1, F},
    {"tan", Tan, 1, F},           {"tanh", TanH, 1, F},
    {"float", Float, 1, F},       {"integer", Integer, 1, F},
    {"Contains", Contains, 2, F}, {"charpos", CharPos, 2, F},
    {"str", Str, 1, F},           {"left", Left, 1, F},
    {"right", Right, 1, F},       {"substring", Substring, 3, F},
    {"atol", AtoL, 1, F},         {"atof", AtoF, 1, F},
    {"chr", Chr, 1, F},           {"strupr", StrUpr, 1, F},
    {"strlwr", StrLwr, 1, F},     {"asciitobyte", AsciiToByte, 1, F},
    {"bytetoascii", ByteToAscii, 1, F},
    {"fdelete", FDelete, 1, F},     {"fcopy", FCopy, 2, F},
    {"fmove", FMove, 2, F},       {"frename", FMove, 2, F},
    {"fopen", FOpen, 2, F},       {"fclose", FClose, 1, P},
    {"fwrite", FWrite, 3, F},      {"fread", FRead, 3, F},
    {"eof", Eof, 1, F},         {"ftell", FTell, 1, F},
    {"fsize", FSize, 1, F},       {"fseek", FSeek, 3, F},
    {"CREDITS", Credits, 0, P},     {"GETVERSION", GetVersion, 0, F},
    {"GETVERSIONNUMBER", GetVersionNumber, 0, F},
    {"GETHOST", GetHost, 0, F},
};

// Checked at compile time: adding or dropping a row stops the build until the number is changed
// too. It counts rows only, so frename counts although it has no callback of its own, and a
// misspelt or misplaced name goes unnoticed.
static_assert(std::size(kCoreBuiltins) == 73, "the core set has 73 names");

}  // namespace

// The table's length is deduced from the array type, so it needs no closing row, and the names are
// registered from top to bottom.
void RegisterCoreFunctions() {
  RegisterBuiltinRows(kCoreBuiltins);
}
