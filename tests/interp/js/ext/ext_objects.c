/* An extension library for the host's tests that only names two objects and cannot define
   them (no js_init_objects). */
#include <stdbool.h>
#include <string.h>

int js_ext_object_count(void) { return 2; }

bool js_ext_object_name(int index, char *name) {
  if (index < 0 || index > 1) return false;
  strcpy(name, index == 0 ? "Alpha" : "Beta");
  return true;
}
