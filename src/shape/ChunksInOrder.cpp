#include "shape/ChunksInOrder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/UsableProcessors.h"

int UsableCores() {
  return platform::UsableProcessors();
}

void RunChunksInOrder(std::size_t count, int threads,
                      const std::function<void(std::size_t chunk, int worker)>& work,
                      const std::function<void(std::size_t chunk)>& handOn) {
  RunChunksInOrder(count, threads, work, handOn,
                   [](std::function<void()> body) { return std::thread(std::move(body)); });
}

void RunChunksInOrder(std::size_t count, int threads,
                      const std::function<void(std::size_t chunk, int worker)>& work,
                      const std::function<void(std::size_t chunk)>& handOn,
                      const ThreadStarter& start) {
  if (count == 0) return;
  threads = int(std::min<std::size_t>(std::size_t(std::max(threads, 1)), count));
  if (threads == 1) {
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
      work(chunk, 0);
      handOn(chunk);
    }
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<char> done(count, 0);  // guarded by mutex
  std::exception_ptr failure;        // the first exception, guarded by mutex
  // Takes the next chunk not begun and does it; false when none is left.
  const auto doOne = [&](int worker) {
    const std::size_t chunk = next.fetch_add(1);
    if (chunk >= count) return false;
    std::exception_ptr thrown;
    try {
      work(chunk, worker);
    } catch (...) {
      thrown = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex);
      done[chunk] = 1;
      if (thrown && !failure) failure = thrown;
    }
    if (thrown) next.store(count);  // the chunks not begun stay so
    finished.notify_all();
    return true;
  };
  std::vector<std::thread> workers;
  workers.reserve(std::size_t(threads - 1));
  for (int worker = 1; worker < threads; ++worker) {
    try {
      workers.push_back(start([&doOne, worker] {
        while (doOne(worker)) {
        }
      }));
    } catch (...) {
      // No thread more: those started and this one do the chunks. (The threads started are
      // joined below whatever happens: one left joinable would end the program.)
      break;
    }
  }
  try {
    for (std::size_t handed = 0; handed < count;) {
      bool ready = false;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (failure) break;
        ready = done[handed] != 0;
      }
      if (ready) {
        handOn(handed++);
      } else if (!doOne(0)) {
        // Every chunk is begun: wait for the one to hand on next.
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return done[handed] != 0 || failure; });
      }
    }
  } catch (...) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!failure) failure = std::current_exception();
    next.store(count);
  }
  for (std::thread& worker : workers)
    if (worker.joinable()) worker.join();
  if (failure) std::rethrow_exception(failure);
}
