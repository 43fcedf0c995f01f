/* An extension library for the host's tests: three plain functions of which index 1 is not
   served, one object defined by js_init_objects, and a clean-up entry that counts its calls. */
#include <mujs.h>
#include <stdbool.h>
#include <string.h>

static int cleanups;

static void twice(js_State *J) { js_pushnumber(J, 2 * js_tonumber(J, 1)); }
static void hello(js_State *J) { js_pushliteral(J, "hi"); }
static void ping(js_State *J) { js_pushliteral(J, "pong"); }

int js_ext_function_count(void) { return 3; }

js_CFunction js_ext_function(int index, char *name, char *description, int *length) {
  if (index == 0) {
    strcpy(name, "twice");
    if (description) strcpy(description, "twice(x): two times x");
    *length = 1;
    return twice;
  }
  if (index == 2) {
    strcpy(name, "hello");
    if (description) strcpy(description, "hello()");
    *length = 0;
    return hello;
  }
  return NULL;
}

int js_ext_object_count(void) { return 1; }

bool js_ext_object_name(int index, char *name) {
  if (index != 0) return false;
  strcpy(name, "Gadget");
  return true;
}

int js_ext_object_function_count(int object) { return object == 0 ? 2 : 0; }

const char *js_ext_object_function_desc(int object, int index) {
  (void)object;
  return index == 0 ? "ping()" : NULL;
}

void js_init_objects(js_State *J, int object) {
  if (object != 0) return;
  js_newobject(J);
  js_newcfunction(J, ping, "ping", 0);
  js_defproperty(J, -2, "ping", JS_DONTENUM);
  js_defglobal(J, "Gadget", JS_DONTENUM);
}

void js_cleanup(void) { ++cleanups; }

/* Read by the tests, not by the host. */
int test_cleanup_count(void) { return cleanups; }
