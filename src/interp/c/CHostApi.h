// "vdAPI.h": the host API of C scripts, 80 functions over the host data API (host/HostData.h)
// and a few file, folder and time services. The header is written into every run's private
// include folder; each function is a host symbol of the run and a guard check point.
//
// Text results live in buffers of the program (1024 characters; 256 for event names and
// contexts) that the next call of the same function overwrites; array results are blocks of the
// run (CScriptHeap.h) and belong to the script, which frees them (each inner array too), or the
// run's end does.
#pragma once

#include <string>
#include <vector>

// One row of a header table: a plain C function and its prototype. Extensions give tables of
// the same form, ended by a row whose prototype is null.
struct CHeaderRow {
  const void* function;
  const char* prototype;
};

// The 80 rows of "vdAPI.h".
const std::vector<CHeaderRow>& CHostApiRows();
constexpr const char* kCHostApiHeader = "vdAPI.h";

// The name a prototype declares: the identifier just before its first '('; empty when none.
std::string CPrototypeName(const char* prototype);
