// The built-in sets not built yet register nothing. Each set's own files replace its entry
// here: the files set (file names, folders, extension libraries), the OLE automation set and
// the user-interface set.
#include "host/BuiltinSets.h"

void RegisterOleFunctions() {}
void RegisterGuiFunctions() {}
