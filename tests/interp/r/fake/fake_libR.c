/* A stand-in for R's shared library with the names the bridge binds, for tests on machines
   without R. Built without Rf_lang2 when FAKE_R_WITHOUT_LANG2 is defined. Every load of the
   library counts itself in the environment variable FAKE_R_LOADS. Nothing here runs R. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void CountLoad(void) {
  const char* loads = getenv("FAKE_R_LOADS");
  char text[16];
  snprintf(text, sizeof text, "%d", (loads ? atoi(loads) : 0) + 1);
  setenv("FAKE_R_LOADS", text, 1);
}

void* R_GlobalEnv = 0;
void* R_NilValue = 0;
int R_SignalHandlers = 1;

void R_SetParams(void* params) { (void)params; }
void R_DefParams(void* params) { (void)params; }
void R_set_command_line_arguments(int argc, char** argv) { (void)argc, (void)argv; }
void R_common_command_line(int* argc, char** argv, void* params) {
  (void)argc, (void)argv, (void)params;
}
int Rf_initEmbeddedR(int argc, char** argv) { return (void)argc, (void)argv, 0; }
void Rf_endEmbeddedR(int fatal) { (void)fatal; }
void* R_tryEval(void* e, void* env, int* error) { return (void)e, (void)env, *error = 1, (void*)0; }
void* R_tryEvalSilent(void* e, void* env, int* error) { return R_tryEval(e, env, error); }
void* Rf_install(const char* name) { return (void)name, (void*)0; }
#ifndef FAKE_R_WITHOUT_LANG2
void* Rf_lang2(void* f, void* a) { return (void)f, (void)a, (void*)0; }
#endif
void* Rf_protect(void* v) { return v; }
void Rf_unprotect(int n) { (void)n; }
void* R_ParseVector(void* text, int n, int* status, void* source) {
  return (void)text, (void)n, (void)status, (void)source, (void*)0;
}
void* Rf_mkString(const char* text) { return (void)text, (void*)0; }
void Rf_PrintValue(void* v) { (void)v; }
void* Rf_ScalarReal(double x) { return (void)x, (void*)0; }
void* Rf_asChar(void* v) { return v; }
const char* R_CHAR(void* v) { return (void)v, ""; }
