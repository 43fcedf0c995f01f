// Writing a file without ever leaving a half-written file over a good one: the data goes to a
// temporary file in the target's folder, which replaces the target only when every write and
// the close succeeded. The temporary file reaches the disk before the rename and the folder
// after it, so that a power cut leaves the old file or the new one, never an empty one. Every
// error reads "Unable to save <file>: <reason>".
//
// A save killed before its rename leaves no file behind where the file system can make nameless
// files: the data is only given the temporary name ".<name>.varodyn-save-XXXXXX" an instant
// before the rename. Elsewhere the temporary file has that name while it is written. Either way
// a save holds a lock on its temporary file until it is done, and every save removes the
// temporary files of its target that no save holds, which only a killed save leaves. Nothing
// else is ever removed: a user's own ".<name>.backup" or ".<name>.old001" stays.
#pragma once
#include <cstdio>
#include <string>

namespace platform {

class SafeFileWriter {
 public:
  SafeFileWriter() = default;
  ~SafeFileWriter();  // discards the temporary file unless Commit succeeded
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Creates the temporary file beside target, or beside the file it names when target is a
  // symbolic link. False (with Error()) when it cannot, or when that file is read-only. The
  // file gets the permission bits given (a copy keeps those of its original), or by default
  // those of the file it replaces, or those of a newly created file.
  bool Open(const std::string& target, int permissions = -1);
  FILE* File() const { return file_; }
  // Writes n bytes; a failed write is remembered and makes Commit fail.
  bool Write(const void* data, size_t n);
  bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Marks the output as failed (a caller's own check found a problem).
  void Fail(const std::string& why);
  bool Failed() const { return failed_; }
  // Flushes, syncs, closes and renames over the target, then syncs the folder. False (target
  // untouched) on any failure before the rename.
  bool Commit();
  // Throws the temporary file away.
  void Discard();
  const std::string& Error() const { return error_; }
  // The reason alone, without "Unable to save <file>: ", for a message of the caller's own.
  std::string Reason() const;

  // Off: temporary files are named from the start, as on file systems that cannot make nameless
  // files (the tests run both ways). On by default.
  static void AllowNamelessFiles(bool allow);

 private:
  // "Unable to save <file>: ", which every error text starts with.
  std::string Lead() const;
  // Lead() + reason, or with the error text of errno when reason is empty.
  std::string Sentence(const std::string& reason) const;

  // Gives the nameless file being written its temporary name; false (errno set) when it cannot.
  bool NameTemporaryFile();

  std::string requested_;
  std::string target_;
  std::string temp_;       // the temporary file's name, empty while it has none
  FILE* file_ = nullptr;
  int lock_ = -1;          // holds the temporary file's lock from Open until it is renamed
  bool nameless_ = false;  // written as a nameless file (O_TMPFILE)
  bool failed_ = false;
  std::string error_;
};

// "Unable to save <path>: <reason>", the sentence of every refused save, the writer's own and
// those of callers that refuse before writing.
std::string SaveRefusal(const std::string& path, const std::string& reason);

// Reads a whole file into out. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes data as the whole file through SafeFileWriter (permissions as for Open). False (target
// untouched, the reason in error when given) on any failure.
bool WriteWholeFile(const std::string& path, const std::string& data, std::string* error,
                    int permissions = -1);

}  // namespace platform
