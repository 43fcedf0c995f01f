/* A JavaScript extension library for the frame's tests: three functions of which the third has
   no description. Asking for its functions tells the test program, when it defines the hook,
   that the frame is loading it. */
#include <mujs.h>
#include <string.h>

void VarodynFrameTestJSExtensionLoading(void) __attribute__((weak));

static void one(js_State *J) { js_pushnumber(J, 1); }

int js_ext_function_count(void) {
  if (VarodynFrameTestJSExtensionLoading) VarodynFrameTestJSExtensionLoading();
  return 3;
}

js_CFunction js_ext_function(int index, char *name, char *description, int *length) {
  static const char *const names[] = {"f1", "f2", "f3"};
  static const char *const descriptions[] = {"first", "second", ""};
  if (index < 0 || index > 2) return NULL;
  strcpy(name, names[index]);
  if (description) strcpy(description, descriptions[index]);
  *length = 0;
  return one;
}
