#include "platform/SafeFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "platform/FileHandle.h"
#include "platform/Paths.h"

namespace platform {

SafeFileWriter::~SafeFileWriter() {
  Discard();
}

namespace {

// The file a path names once symbolic links are followed (also a link to a file not yet made),
// so that saving through a link replaces the file and keeps the link.
std::string FollowLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string link(size_t(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
    const ssize_t n = readlink(p.c_str(), &link[0], link.size());
    if (n <= 0 || size_t(n) >= link.size()) break;
    link.resize(size_t(n));
    p = link[0] == '/' ? link : SplitPath(p).folder + link;
  }
  return p;
}

// Makes a rename in the folder durable. Folders that cannot be synced (some network file
// systems) are left as they are: the file itself is on the disk already.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string SafeFileWriter::Sentence(const std::string& reason) const {
  return "Unable to save " + requested_ + ": " + (reason.empty() ? strerror(errno) : reason);
}

bool SafeFileWriter::Open(const std::string& requested) {
  Discard();
  const std::string target = FollowLinks(requested);
  requested_ = requested;
  target_ = target;
  failed_ = false;
  error_.clear();
  // A read-only file is left as it is, although its folder would let a new file replace it.
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0 &&
      ((existing.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)) {
    error_ = Sentence("the file is read-only");
    failed_ = true;
    return false;
  }
  const PathParts parts = SplitPath(target);
  std::string pattern = parts.folder + "." + parts.name + parts.extension + ".XXXXXX";
  std::string buffer = pattern;
  const int fd = mkstemp(&buffer[0]);
  if (fd < 0) {
    error_ = Sentence("");
    failed_ = true;
    return false;
  }
  // mkstemp makes the file private; give it the permissions a normally created file gets.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  fchmod(fd, stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = Sentence("");
    close(fd);
    unlink(buffer.c_str());
    failed_ = true;
    return false;
  }
  temp_ = buffer;
  return true;
}

bool SafeFileWriter::Write(const void* data, size_t n) {
  if (!file_ || failed_) return false;
  if (n && fwrite(data, 1, n, file_) != n) {
    Fail(Sentence(""));
    return false;
  }
  return true;
}

bool SafeFileWriter::Printf(const char* format, ...) {
  if (!file_ || failed_) return false;
  va_list args;
  va_start(args, format);
  char small[512];
  va_list copy;
  va_copy(copy, args);
  const int n = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  bool ok;
  if (n < 0) {
    ok = false;
  } else if (static_cast<size_t>(n) < sizeof small) {
    ok = Write(small, static_cast<size_t>(n));
  } else {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(&big[0], big.size(), format, copy);
    ok = Write(big.data(), static_cast<size_t>(n));
  }
  va_end(copy);
  if (!ok) Fail(Sentence(""));
  return ok;
}

void SafeFileWriter::Fail(const std::string& why) {
  failed_ = true;
  if (error_.empty()) error_ = why;
}

bool SafeFileWriter::Commit() {
  if (!file_) return false;
  // Delayed allocation can otherwise put the rename on the disk before the data.
  errno = 0;
  if (!failed_ && (fflush(file_) != 0 || ferror(file_) || fsync(fileno(file_)) != 0))
    Fail(Sentence(errno ? "" : "the data could not be written"));
  if (fclose(file_) != 0) Fail(Sentence(""));
  file_ = nullptr;
  if (!failed_ && rename(temp_.c_str(), target_.c_str()) != 0) Fail(Sentence(""));
  if (failed_) {
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  SyncFolder(SplitPath(target_).folder);
  return true;
}

void SafeFileWriter::Discard() {
  if (file_) {
    fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  const FileHandle f = OpenFile(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f.get())) > 0) out.append(buffer, n);
  return !ferror(f.get());
}

bool WriteWholeFile(const std::string& path, const std::string& data, std::string* error) {
  SafeFileWriter writer;
  const bool written =
      writer.Open(path) && writer.Write(data.data(), data.size()) && writer.Commit();
  if (!written && error) *error = writer.Error();
  return written;
}

}  // namespace platform
