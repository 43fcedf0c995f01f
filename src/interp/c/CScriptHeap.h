// The memory of a C script's run. A script's program takes the C library's allocation functions
// from the host (malloc, calloc, realloc, reallocarray, free, the aligned ones, strdup, strndup,
// wcsdup, getline, getdelim, asprintf, vasprintf, malloc_usable_size): the script runs inside the
// program's process, where a request the system grants beyond what the machine can give brings
// the out-of-memory killer once its pages are written, and the program goes with it.
//
// Each request is weighed first (platform::MemoryCanHold) by what its block takes of the C
// library (its header, the library's own size field; an aligned block its alignment too; a
// growing block its growth; the run thread's small blocks, which lie in chunks of 64 KiB, the
// chunk's bytes as it is taken); one that does not fit, or whose count and size overflow
// together, ends the run ("Not enough memory to allocate ...", CGuard.h) and is never made. A
// small block taken again from those the run freed takes nothing new and is not weighed.
// Outside the run's thread a refused request gives null, as the C library does.
//
// The blocks of a run are noted while it is open; what the script has not freed is freed when it
// closes, so a script that fails leaves nothing taken, but for the blocks it handed the C library
// to keep (setvbuf, setbuf, setbuffer, putenv, fmemopen), which outlive the run. A thread the
// script started (pthread_create, thrd_create) that runs on after main holds the run's blocks
// until it ends. Blocks the C library made (realpath, scandir) and the host's results may be
// freed or resized by the script as well; a block of the script's must not be resized or freed
// by the C library itself (argz_add, envz_add).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "interp/c/CEngine.h"

std::vector<CHostSymbol> CScriptHeapSymbols();

// From here on the blocks the script takes are noted.
void OpenCScriptHeap();
// The run has ended (on the thread that opened it): with release, the blocks the script left
// are freed once no thread the script started runs any more; without (after a fault, when the
// blocks' bookkeeping may be damaged), they are left as they are. afterLastThread is called
// then, on the last thread to end (the run's code is given back there).
void CloseCScriptHeap(bool release, std::function<void()> afterLastThread = {});

// A block of the run for the host's results, which the script frees: weighed and noted as the
// script's own; null when the machine cannot give it (the run is not ended here).
void* CScriptHeapAllocate(std::size_t bytes);
// Frees a block as the script's free does.
void CScriptHeapFree(void* block);
// The bytes of the chunks whose blocks are all free, kept (up to 64 MiB) for the small blocks of
// this run or the next: given back to the C library they would go back to the system, and a
// script run again would meet every page of its blocks fresh.
std::size_t CScriptHeapPooledBytes();
