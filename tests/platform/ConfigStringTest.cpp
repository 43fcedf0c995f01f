/*
 * Checks that a text setting is returned whenever its key is present, even if empty, and that the
 * default is returned when the key or the whole configuration is missing.
 */
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "platform/ConfigString.h"

TEST(ReadConfigString, TextOrTheDefaultWhenTheKeyIsMissing) {
  wxStringInputStream in(
      wxString::FromUTF8("[s]\nname=Thigh left\nempty=\nlatin=Genou \xc3\xa9t\xc3\xa9\n"));
  wxFileConfig config(in);
  EXPECT_EQ(ReadConfigString(&config, "/s/name", "x"), "Thigh left");
  EXPECT_EQ(ReadConfigString(&config, "/s/empty", "x"), "") << "present, even empty";
  EXPECT_EQ(ReadConfigString(&config, "/s/missing", "P1"), "P1");
  // A null default stands for empty text.
  EXPECT_EQ(ReadConfigString(&config, "/s/missing", nullptr), "");
  EXPECT_EQ(ReadConfigString(&config, "/s/latin", nullptr),
            wxString::FromUTF8("Genou \xc3\xa9t\xc3\xa9"));
  EXPECT_EQ(ReadConfigString(nullptr, "/s/name", "P2"), "P2");
}
