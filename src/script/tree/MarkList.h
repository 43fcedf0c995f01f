// TMarkList: an ordered list of text entries that name places in script files or hold plain
// names. A mark is "name,file,line" (so names and file names in marks hold no comma); a plain
// entry is any text. The engine keeps one of them, the function list, refilled after each
// compilation with the script's functions so that a host can show and navigate them.
//
// Copies into caller buffers never overrun them: an entry longer than the buffer is shortened to
// fit. Operations that take no buffer size expect kMarkTextSize bytes unless told otherwise.
#pragma once

#include <string>
#include <vector>

#include "script/ZeltExport.h"

// Room, terminator included, that GetVariable and GetLine assume when no size is given.
constexpr int kMarkTextSize = 2048;

class ZELT_API TMarkList {
 public:
  TMarkList() = default;
  ~TMarkList() = default;

  // Appends the mark "name,file,line"; nothing when name or file is null or line is 0.
  void AddItem(const char* name, const char* file, int line);
  // Appends text as it stands (nothing for null).
  void AddString(const char* text);
  // Appends name unless an entry equal to it (ignoring case) exists.
  void AddVariable(const char* name);
  // Removes the first entry equal to name ignoring case.
  void DeleteVariable(const char* name);
  // Index of the first entry equal to name ignoring case, or -1.
  int isVariable(const char* name) const;
  // The whole entry at index; false for a null buffer or an index outside the list.
  bool GetVariable(int index, char* buffer, int size = kMarkTextSize) const;
  int GetCount() const { return int(entries_.size()); }
  // As GetVariable, with the buffer's size given first.
  bool GetItem(char* buffer, int size, int index) const;
  // Splits the entry at index into name and file (each buffer size bytes; a null buffer is
  // skipped) and returns the line; -1 when the entry has fewer than three parts (the whole entry
  // then counts as the name when it has no comma) or index is outside the list.
  int GetItemInfo(char* name, char* file, int size, int index) const;
  // Index of the first mark whose file equals file ignoring case and whose line equals line;
  // -1 when none, or when file is null or line is 0.
  int GetItemNum(const char* file, int line) const;
  bool IsItem(const char* file, int line) const { return GetItemNum(file, line) >= 0; }
  void DeleteItem(const char* file, int line);
  void DeleteItem(int index);
  // The lines of the marks of file (ignoring case), in list order, at most capacity of them;
  // returns how many were stored.
  int GetLines(const char* file, int* lines, int capacity) const;
  // The file part and the line of the entry at index; false for a null buffer or pointer or an
  // index outside the list. An entry without those parts gives an empty file and line 0.
  bool GetLine(char* text, int* line, int index, int size = kMarkTextSize) const;
  // Index of the first entry whose name part equals name ignoring case, or -1.
  int IsInList(const char* name) const;
  void Clear() { entries_.clear(); }

 private:
  bool InRange(int index) const { return index >= 0 && index < GetCount(); }

  std::vector<std::string> entries_;
};
