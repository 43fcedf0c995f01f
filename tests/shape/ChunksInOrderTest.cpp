// Chunks done on several threads and handed on in order: every chunk is worked once, handed on
// once, in increasing order and only after its work, whatever the threads and how long each
// chunk takes; an exception from a chunk's work reaches the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "shape/ChunksInOrder.h"

namespace {

TEST(ChunksInOrderTest, EveryChunkIsWorkedOnceAndHandedOnInOrder) {
  struct Case {
    size_t count;
    int threads;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {7, 1}, {7, 3}, {64, 8}, {3, 0}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> worked(c.count);
    std::vector<size_t> handed;
    std::mutex seen;
    std::vector<int> workers;
    RunChunksInOrder(
        c.count, c.threads,
        [&](size_t chunk, int worker) {
          // Early chunks take longest, so that later ones finish first.
          std::this_thread::sleep_for(std::chrono::microseconds(50 * ((c.count - chunk) % 5)));
          ++worked[chunk];
          const std::lock_guard<std::mutex> lock(seen);
          workers.push_back(worker);
        },
        [&](size_t chunk) {
          EXPECT_EQ(worked[chunk].load(), 1) << "chunk " << chunk << " handed on before its work";
          handed.push_back(chunk);
        });
    ASSERT_EQ(handed.size(), c.count) << c.count << " on " << c.threads;
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(handed[i], i);
      EXPECT_EQ(worked[i].load(), 1);
    }
    for (int worker : workers) {
      EXPECT_GE(worker, 0);
      EXPECT_LT(worker, std::max(c.threads, 1));
    }
  }
}

TEST(ChunksInOrderTest, AFailingChunkStopsTheRestAndReachesTheCaller) {
  for (int threads : {1, 4}) {
    std::vector<size_t> handed;
    EXPECT_THROW(RunChunksInOrder(
                     100, threads,
                     [](size_t chunk, int) {
                       if (chunk == 5) throw std::runtime_error("chunk 5");
                     },
                     [&](size_t chunk) { handed.push_back(chunk); }),
                 std::runtime_error)
        << threads;
    // Nothing at or after the failed chunk is handed on.
    for (size_t chunk : handed) EXPECT_LT(chunk, 5u);
  }
}

// Threads that cannot be started, none or after some: the chunks are all done, by the threads
// that did start and the calling one, and handed on in order.
TEST(ChunksInOrderTest, AThreadThatCannotStartLeavesItsChunksToTheOthers) {
  for (int started : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(started) + " threads started");
    int starts = 0;
    const ThreadStarter start = [&](std::function<void()> body) {
      if (starts == started)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      ++starts;
      return std::thread(std::move(body));
    };
    std::vector<std::atomic<int>> worked(40);
    std::vector<size_t> handed;
    std::atomic<int> highestWorker{0};
    RunChunksInOrder(
        worked.size(), 4,
        [&](size_t chunk, int worker) {
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          ++worked[chunk];
          for (int seen = highestWorker; worker > seen;)
            highestWorker.compare_exchange_weak(seen, worker);
        },
        [&](size_t chunk) { handed.push_back(chunk); }, start);
    ASSERT_EQ(handed.size(), worked.size());
    for (size_t i = 0; i < worked.size(); ++i) {
      EXPECT_EQ(handed[i], i);
      EXPECT_EQ(worked[i].load(), 1);
    }
    EXPECT_LE(highestWorker.load(), started);
  }
}

}  // namespace
