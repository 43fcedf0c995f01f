#include "LowMemoryChild.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#ifdef VARODYN_SANITIZED_TESTS
// The sanitizer's count of the bytes its allocator hands out (its header is not installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

// Under AddressSanitizer a failed operator new ends the process with a report instead of
// throwing std::bad_alloc as the C++ library does. The programs that test running out of memory
// allocate through malloc (which the sanitizer still checks) and throw as usual on failure.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {

// The address space in use now, in bytes.
std::size_t AddressSpace() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  long pages = 0;
  if (statm) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE));
}

void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += std::size_t(n);
  }
}

}  // namespace

std::size_t HeapInUse() {
#ifdef VARODYN_SANITIZED_TESTS
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

std::string InLowMemoryChild(const std::function<std::string()>& check, std::size_t headroom) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    close(channel[0]);
    const rlimit limit{AddressSpace() + headroom, AddressSpace() + headroom};
    std::string result;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
      result = "the address space could not be limited";
    } else {
      try {
        result = check();
      } catch (const std::exception& e) {
        result = std::string("the check threw ") + e.what();
      }
    }
    WriteAll(channel[1], result);
    close(channel[1]);
    _exit(0);  // no exit handlers, no leak scan: the child only answers
  }
  close(channel[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, std::size_t(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "the child process ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child process ended with status " + std::to_string(WEXITSTATUS(status));
  return answer;
}
