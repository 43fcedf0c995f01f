// The registration functions of the built-in sets, called in this order by InitScriptHost.
// Each set lives in files of its own; the data set is in DataBuiltins.h.
#pragma once

void RegisterCoreFunctions();
void RegisterDataFunctions();
void RegisterFileFunctions();
void RegisterOleFunctions();
void RegisterGuiFunctions();
