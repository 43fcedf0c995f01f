#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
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

// The six letters and digits that mkstemp puts after a temporary name's prefix.
constexpr char kNameCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kRandomLength = 6;

// What sets this writer's temporary files apart from any name a user would give: a user's own
// ".notes.txt.backup" or ".notes.txt.old001" beside notes.txt is never taken for one.
constexpr char kMarker[] = "varodyn-save-";

// ".<name>.varodyn-save-": what every temporary file of a target's name begins with. A long
// name is cut (never inside a UTF-8 sequence) so that the temporary name still fits where the
// target's fits.
std::string TemporaryPrefix(const PathParts& target) {
  std::string name = target.name + target.extension;
  const size_t room = NAME_MAX - 1 - 1 - (sizeof kMarker - 1) - kRandomLength;
  if (name.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + "." + kMarker;
}

bool IsTemporaryName(const char* name, const std::string& prefix) {
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
  const char* tail = name + prefix.size();
  if (std::strlen(tail) != kRandomLength) return false;
  for (const char* c = tail; *c; ++c)
    if (!std::strchr(kNameCharacters, *c)) return false;
  return true;
}

// Removes the temporary files "<folder><prefix>XXXXXX" that no save holds: a save killed
// between naming its temporary file and the rename leaves one, and nothing else would ever
// remove it. Only regular files of this user that carry the writer's marker are looked at.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    const std::string path = folder + entry->d_name;
    // Nothing but this user's regular files is opened: a device of the name is left unopened.
    struct stat first;
    if (lstat(path.c_str(), &first) != 0 || !S_ISREG(first.st_mode) || first.st_uid != geteuid())
      continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    // The lock is free once the save that held it has ended; the name must still be the file
    // locked, not one that a new save has just made.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

std::atomic<bool> namelessAllowed{true};

// A nameless file in folder, or -1 (errno set). errno EOPNOTSUPP when this file system or kernel
// cannot make one, or when a nameless file could not be given a name later (no /proc).
int OpenNameless(const std::string& folder, mode_t mode) {
  if (!namelessAllowed || access("/proc/self/fd", X_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return fd;
}

// A new file named pattern (ending in XXXXXX) with its lock taken, its name in *name; -1 (errno
// set) when none can be made. A name whose file a leftover-removal took away before the lock
// was taken is given up for another.
int OpenNamed(const std::string& pattern, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string buffer = pattern;
    const int fd = mkostemp(&buffer[0], O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat held, named;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && lstat(buffer.c_str(), &named) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
      *name = buffer;
      return fd;
    }
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void SafeFileWriter::AllowNamelessFiles(bool allow) {
  namelessAllowed = allow;
}

std::string SaveRefusal(const std::string& path, const std::string& reason) {
  return "Unable to save " + path + ": " + reason;
}

std::string SafeFileWriter::Lead() const {
  return SaveRefusal(requested_, "");
}

std::string SafeFileWriter::Sentence(const std::string& reason) const {
  return Lead() + (reason.empty() ? strerror(errno) : reason);
}

std::string SafeFileWriter::Reason() const {
  const std::string lead = Lead();
  return error_.compare(0, lead.size(), lead) == 0 ? error_.substr(lead.size()) : error_;
}

bool SafeFileWriter::Open(const std::string& requested, int permissions) {
  Discard();
  const std::string target = FollowLinks(requested);
  requested_ = requested;
  target_ = target;
  failed_ = false;
  error_.clear();
  // A read-only file is left as it is, although its folder would let a new file replace it. A
  // file that cannot be written for another reason (a read-only file system) gives the system's
  // reason, as a new file there would.
  struct stat existing;
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists) {
    const bool writable = access(target.c_str(), W_OK) == 0;
    if (!writable && errno != EACCES) {
      error_ = Sentence("");
      failed_ = true;
      return false;
    }
    if (!writable || (existing.st_mode & 0222) == 0) {
      error_ = Sentence("the file is read-only");
      failed_ = true;
      return false;
    }
  }
  const PathParts parts = SplitPath(target);
  RemoveLeftovers(parts.folder, TemporaryPrefix(parts));
  // The permissions asked for, those of the file it replaces, or a normally created file's.
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode = permissions >= 0 ? (mode_t(permissions) & 07777)
                      : exists         ? (existing.st_mode & 07777)
                                       : (0666 & ~mask);
  int fd = OpenNameless(parts.folder, mode);
  nameless_ = fd >= 0;
  if (fd < 0 && errno == EOPNOTSUPP)
    fd = OpenNamed(parts.folder + TemporaryPrefix(parts) + std::string(kRandomLength, 'X'), &temp_);
  if (fd < 0) {
    error_ = Sentence("");
    failed_ = true;
    return false;
  }
  fchmod(fd, mode);
  lock_ = dup(fd);
  if (lock_ >= 0 && nameless_ && flock(lock_, LOCK_EX) != 0) {
    close(lock_);
    lock_ = -1;
  }
  file_ = lock_ >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!file_) {
    error_ = Sentence("");
    close(fd);
    Discard();
    failed_ = true;
    return false;
  }
  return true;
}

bool SafeFileWriter::NameTemporaryFile() {
  const PathParts parts = SplitPath(target_);
  const std::string proc = "/proc/self/fd/" + std::to_string(lock_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char bytes[kRandomLength];
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return false;
    std::string name = parts.folder + TemporaryPrefix(parts);
    for (unsigned char b : bytes) name += kNameCharacters[b % (sizeof kNameCharacters - 1)];
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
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
  if (!failed_ && nameless_ && !NameTemporaryFile()) Fail(Sentence(""));
  if (!failed_ && rename(temp_.c_str(), target_.c_str()) != 0) Fail(Sentence(""));
  if (failed_) {
    Discard();
    return false;
  }
  temp_.clear();
  Discard();
  SyncFolder(SplitPath(target_).folder);
  return true;
}

void SafeFileWriter::Discard() {
  if (file_) {
    fclose(file_);
    file_ = nullptr;
  }
  // The name goes before the lock, so that no other save removes what this one still names.
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
  if (lock_ >= 0) {
    close(lock_);
    lock_ = -1;
  }
  nameless_ = false;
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

bool WriteWholeFile(const std::string& path, const std::string& data, std::string* error,
                    int permissions) {
  SafeFileWriter writer;
  const bool written =
      writer.Open(path, permissions) && writer.Write(data.data(), data.size()) && writer.Commit();
  if (!written && error) *error = writer.Error();
  return written;
}

}  // namespace platform
