/* A stand-in for the MATLAB engine library with its five entry points, for the bridge's tests.
   Variables live in the connection; "name = [a b c]" makes a row of numbers. Every engOpen
   counts itself in the environment variable FAKE_ENG_OPENS. Built without engGetFull when
   FAKE_ENG_WITHOUT_GETFULL is defined. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  char name[64];
  int m, n;
  double* values;
} Variable;

typedef struct {
  Variable variables[16];
  int count;
} Engine;

Engine* engOpen(const char* start) {
  (void)start;
  const char* opens = getenv("FAKE_ENG_OPENS");
  char text[16];
  snprintf(text, sizeof text, "%d", (opens ? atoi(opens) : 0) + 1);
  setenv("FAKE_ENG_OPENS", text, 1);
  return calloc(1, sizeof(Engine));
}

int engClose(Engine* e) {
  for (int i = 0; i < e->count; ++i) free(e->variables[i].values);
  free(e);
  return 0;
}

static Variable* Find(Engine* e, const char* name, int make) {
  for (int i = 0; i < e->count; ++i)
    if (strcmp(e->variables[i].name, name) == 0) return &e->variables[i];
  if (!make || e->count == 16 || strlen(name) >= 64) return NULL;
  Variable* v = &e->variables[e->count++];
  strcpy(v->name, name);
  return v;
}

int engPutFull(Engine* e, const char* name, int m, int n, const double* real,
               const double* imaginary) {
  (void)imaginary;
  Variable* v = Find(e, name, 1);
  if (!v || m < 0 || n < 0) return 1;
  free(v->values);
  v->values = malloc(sizeof(double) * (size_t)(m * n + 1));
  memcpy(v->values, real, sizeof(double) * (size_t)(m * n));
  v->m = m, v->n = n;
  return 0;
}

#ifndef FAKE_ENG_WITHOUT_GETFULL
int engGetFull(Engine* e, const char* name, int* m, int* n, double** real, double** imaginary) {
  Variable* v = Find(e, name, 0);
  if (!v) return 1;
  *m = v->m, *n = v->n, *real = v->values, *imaginary = NULL;
  return 0;
}
#endif

int engEvalString(Engine* e, const char* command) {
  char name[64];
  double row[64];
  int n = 0, used = 0;
  if (sscanf(command, " %63[A-Za-z0-9_] = [%n", name, &used) != 1 || used == 0) return 1;
  const char* p = command + used;
  char* end;
  for (double x = strtod(p, &end); end != p && n < 64; x = strtod(p, &end)) row[n++] = x, p = end;
  if (*p != ']') return 1;
  return engPutFull(e, name, 1, n, row, NULL);
}
