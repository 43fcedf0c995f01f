// The row and key parsing of the analog text files (.anc) read beside a track (AncFile.cpp).
#pragma once
#include <string>
#include <vector>

// A row of the analog text file: taken when line begins with key; a trailing carriage return
// and then one trailing tab are dropped, the first word and the character after it skipped, and
// the rest split at tabs into fields trimmed of blanks (empty fields remain).
bool SplitKeyRow(const std::string& line, const std::string& key, std::vector<std::string>& out);
// The text after key (which may stand anywhere in line) up to the next tab or the end.
std::string GetValueAfterKey(const std::string& line, const std::string& key, bool* found);
