// The five entry points of the MATLAB engine library that the bridge binds by name, with the
// types the bridge calls them with. The engine connection is an opaque pointer to the bridge.
#pragma once

struct MatlabEngineRecord;
using MatlabEngine = MatlabEngineRecord*;

// Starts a connection with a start command ("" for the default); null when none starts.
using MatlabOpenFn = MatlabEngine (*)(const char* startCommand);
using MatlabCloseFn = int (*)(MatlabEngine engine);
// Stores an m x n real matrix (imaginary part null) in the variable name; 0 on success.
using MatlabPutFullFn = int (*)(MatlabEngine engine, const char* name, int m, int n,
                                const double* real, const double* imaginary);
// Reads the variable name: m, n and both parts are set by the engine; 0 on success.
using MatlabGetFullFn = int (*)(MatlabEngine engine, const char* name, int* m, int* n,
                                double** real, double** imaginary);
using MatlabEvalStringFn = int (*)(MatlabEngine engine, const char* command);
