// The built-in sets not built yet register nothing. Each set's own files replace its entry
// here: the files set (file names, folders, extension libraries).
#include "host/BuiltinSets.h"

void RegisterFileFunctions() {}
