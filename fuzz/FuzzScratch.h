// The private scratch folder of a fuzz target: made once under $TMPDIR (else /tmp), emptied by
// the target between inputs and removed when the process ends, also when a sanitizer report
// ends it. Only an abort outside the sanitizers can leave it behind; scripts/fuzz and the
// replay tests run the targets with TMPDIR pointing into a folder of their own for that case.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARODYN_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARODYN_FUZZ_ASAN 1
#endif
#ifdef VARODYN_FUZZ_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace fuzz {

class Scratch {
 public:
  // The folder, made on first use; its name starts with prefix.
  static const std::filesystem::path& Folder(const char* prefix) {
    static const std::filesystem::path folder = Make(prefix);
    return folder;
  }
  // Removes everything in the folder, keeping the folder.
  static void Empty(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }

 private:
  static std::string& Made() {
    static std::string path;
    return path;
  }
  static void Remove() {
    if (Made().empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(Made(), ec);
  }
  static std::filesystem::path Make(const char* prefix) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) abort();
    Made() = pattern;
    atexit(Remove);
#ifdef VARODYN_FUZZ_ASAN
    __sanitizer_set_death_callback(Remove);
#endif
    return pattern;
  }
};

}  // namespace fuzz
