// Reads the update server's version text ("/varodyn/version.txt" over HTTP) within bounds that a
// hostile or broken server cannot stretch: one overall deadline for connecting, sending and
// reading, at most kVersionMaxBody bytes of answer, and a bounded header. Blocking: callers run
// it on a thread of their own (the name lookup is the system's and not bounded by the deadline).
#pragma once

#include <chrono>
#include <string>

constexpr size_t kVersionMaxBody = 64;
constexpr std::chrono::milliseconds kVersionDeadline{5000};

struct VersionFetch {
  enum Outcome { kNoConnection, kNoAnswer, kAnswered };
  Outcome outcome = kNoConnection;
  std::string body;  // when answered: the body, at most kVersionMaxBody bytes
};

VersionFetch FetchVersionText(const std::string& host, unsigned short port,
                              std::chrono::milliseconds deadline = kVersionDeadline);

// Whether text (blanks around it allowed) is a version number as the server writes it: one to
// four digits, optionally a point and one to four digits. Its value in *value when it is.
bool ReadVersionNumber(const std::string& text, double* value, std::string* trimmed);
