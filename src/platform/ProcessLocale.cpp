/*
 * Adopts the environment's locale, then overrides parts of it.
 */
#include "platform/ProcessLocale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace platform {

void UseUserTextLocale() {
  std::setlocale(LC_ALL, "");
  KeepNumbersAndTextLocale();
}

void KeepNumbersAndTextLocale() {
  // CODESET reflects the LC_CTYPE in force, so this check follows setlocale.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform
