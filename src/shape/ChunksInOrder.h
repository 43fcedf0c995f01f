// Work cut into chunks that may be done on several threads at once, yet must be handed on in
// order: a paint's marker spheres are trimmed on the processor's cores while the thread
// holding the GL context sends each finished chunk, in the order the spheres were added, so
// that the picture is the one a single thread makes.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

// The processor cores this process may run on (its affinity), at least 1.
int UsableCores();

// Calls work(chunk, worker) once for every chunk below count, on up to threads threads (the
// calling thread is worker 0, the others 1 to threads - 1), and handOn(chunk) on the calling
// thread for each chunk in increasing order, once that chunk's work is done. The calling
// thread works on chunks too while none is ready to hand on. An exception thrown by work or
// handOn stops the chunks not yet begun and is thrown again here once every thread is done.
// A thread that cannot be started (a thread limit, an address space too small for its stack)
// leaves its chunks to the threads started and the calling thread.
void RunChunksInOrder(std::size_t count, int threads,
                      const std::function<void(std::size_t chunk, int worker)>& work,
                      const std::function<void(std::size_t chunk)>& handOn);

// Starts a thread running body, as std::thread's constructor does (and throws as it does).
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
// The same, with the threads started by start.
void RunChunksInOrder(std::size_t count, int threads,
                      const std::function<void(std::size_t chunk, int worker)>& work,
                      const std::function<void(std::size_t chunk)>& handOn,
                      const ThreadStarter& start);
