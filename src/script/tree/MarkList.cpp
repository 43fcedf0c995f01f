/*
 * Stores each entry as one flat string and cuts it into name, file and line again on every query
 * that needs the parts. Marks and plain names share the same vector, so some lookups compare the
 * whole entry and others only a part of it. Indexes are positions in that vector and are checked
 * by InRange before use.
 */
#include "script/tree/MarkList.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/TextCase.h"

namespace {

// An entry cut at its first two commas; the line is the decimal number that starts the third
// part (0 when it does not start with one).
struct MarkParts {
  std::string name;
  std::string file;
  int line = 0;
  int count = 1;  // number of comma-separated parts, at most 3
};

int ParseLine(const std::string& text) {
  // strtol leaves errno alone on success, so a stale ERANGE would turn a valid line into INT_MAX.
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

MarkParts Split(const std::string& entry) {
  MarkParts p;
  const size_t first = entry.find(',');
  p.name = entry.substr(0, first);
  if (first == std::string::npos) return p;
  const size_t second = entry.find(',', first + 1);
  p.file =
      entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  p.count = 2;
  if (second == std::string::npos) return p;
  p.count = 3;
  p.line = ParseLine(entry.substr(second + 1));
  return p;
}

bool Copy(char* buffer, int size, const std::string& text) {
  if (!buffer || size <= 0) return false;
  platform::CopyBounded(buffer, size_t(size), text.c_str());
  return true;
}

}  // namespace

void TMarkList::AddItem(const char* name, const char* file, int line) {
  if (!name || !file || line == 0) return;
  entries_.push_back(std::string(name) + ',' + file + ',' + std::to_string(line));
}

void TMarkList::AddString(const char* text) {
  if (text) entries_.emplace_back(text);
}

// The whole entry is compared, so a mark "foo,a.txt,3" does not keep the plain name "foo" from
// being added.
void TMarkList::AddVariable(const char* name) {
  if (name && isVariable(name) < 0) entries_.emplace_back(name);
}

// A name that is not found arrives as index -1, which DeleteItem ignores.
void TMarkList::DeleteVariable(const char* name) {
  DeleteItem(isVariable(name));
}

int TMarkList::isVariable(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (platform::EqualNoCase(entries_[i].c_str(), name)) return i;
  return -1;
}

bool TMarkList::GetVariable(int index, char* buffer, int size) const {
  return InRange(index) && Copy(buffer, size, entries_[index]);
}

bool TMarkList::GetItem(char* buffer, int size, int index) const {
  return InRange(index) && Copy(buffer, size, entries_[index]);
}

int TMarkList::GetItemInfo(char* name, char* file, int size, int index) const {
  if (!InRange(index)) return -1;
  const MarkParts p = Split(entries_[index]);
  Copy(name, size, p.name);
  Copy(file, size, p.file);
  // Even when -1 is returned here, the buffers already hold whatever parts the entry has.
  return p.count < 3 ? -1 : p.line;
}

int TMarkList::GetItemNum(const char* file, int line) const {
  if (!file || line == 0) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    const MarkParts p = Split(entries_[i]);
    if (p.count == 3 && p.line == line && platform::EqualNoCase(p.file.c_str(), file)) return i;
  }
  return -1;
}

void TMarkList::DeleteItem(const char* file, int line) {
  DeleteItem(GetItemNum(file, line));
}

// Later entries move down by one, so a loop that deletes by index should run from the end.
void TMarkList::DeleteItem(int index) {
  if (InRange(index)) entries_.erase(entries_.begin() + index);
}

// A result equal to capacity may mean that further marks were left out; a capacity of 0 or less
// stores nothing.
int TMarkList::GetLines(const char* file, int* lines, int capacity) const {
  if (!file || !lines) return 0;
  int stored = 0;
  for (int i = 0; i < GetCount() && stored < capacity; ++i) {
    const MarkParts p = Split(entries_[i]);
    if (p.count == 3 && platform::EqualNoCase(p.file.c_str(), file)) lines[stored++] = p.line;
  }
  return stored;
}

bool TMarkList::GetLine(char* text, int* line, int index, int size) const {
  // Checking everything first means a true result implies both outputs were written.
  if (!text || !line || !InRange(index) || size <= 0) return false;
  const MarkParts p = Split(entries_[index]);
  Copy(text, size, p.file);
  *line = p.line;
  return true;
}

// Only the part before the first comma counts here, so marks are found by name, unlike in
// isVariable.
int TMarkList::IsInList(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (platform::EqualNoCase(Split(entries_[i]).name.c_str(), name)) return i;
  return -1;
}
