/* A C extension library for the tests, built several ways: EXT_HEADER names its header,
   EXT_WHICH tells which build a script reached, EXT_NO_SETUP leaves one export out. */
#include <stddef.h>

typedef struct {
  const void* function;
  const char* prototype;
} Row;

static int setups = 0;
static void* host_seen = NULL;

static int ext_which(void) { return EXT_WHICH; }
static int ext_setups(void) { return setups; }
static int ext_host_seen(void) { return host_seen != NULL; }

static const Row rows[] = {
    {(const void*)ext_which, "int ext_which(void);"},
    {(const void*)ext_setups, "int ext_setups(void);"},
    {(const void*)ext_host_seen, "int ext_host_seen(void);"},
    {NULL, NULL},
};

const char* GetHeaderFileName(void) { return EXT_HEADER; }
const Row* GetFunctionList(void) { return rows; }
const char* GetDefinitions(void) { return "#define EXT_DEFINED 1\nstatic int ext_twice(int x) { return 2 * x; }"; }
#ifndef EXT_NO_SETUP
void SetupFunc(void* host) {
  ++setups;
  host_seen = host;
}
#endif
