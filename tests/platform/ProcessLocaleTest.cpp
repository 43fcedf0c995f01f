// The process locale: text in UTF-8 whatever the user's locale, numbers always with ".".
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ProcessLocale.h"

namespace {

TEST(ProcessLocale, TextIsUtf8AndNumbersUseAPoint) {
  const std::string savedAll = std::setlocale(LC_ALL, nullptr);
  const char* set = std::getenv("LC_ALL");
  const std::string savedEnv = set ? set : "";
  // A user with a plain "C" locale, and one whose numbers use a comma where it is installed.
  for (const char* user : {"C", "POSIX", "de_DE.UTF-8", "fr_FR.ISO-8859-1"}) {
    SCOPED_TRACE(user);
    setenv("LC_ALL", user, 1);
    platform::UseUserTextLocale();
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
  }
  // A library that sets the whole locale is followed by the same correction.
  std::setlocale(LC_ALL, "C");
  platform::KeepNumbersAndTextLocale();
  EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
  if (set)
    setenv("LC_ALL", savedEnv.c_str(), 1);
  else
    unsetenv("LC_ALL");
  std::setlocale(LC_ALL, savedAll.c_str());
}

}  // namespace
