// The few file-system calls a durable write makes (durable_file.hpp), behind
// one seam: the program uses the system's, and a test swaps in its own to
// make any of them fail, write short, or stop the "process" at a chosen
// call, and to see what a power cut would leave on disk.
//
//   FileSystemOverride faults(my_file_system);   // every call goes there until it ends
//
// Each call is its POSIX namesake: -1 (or a short count) with errno set.
// Thread-safe as the system's calls are; writes on worker threads go through
// the same seam.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace velora::platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t write(int fd, const void* data, size_t size) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int link(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
};

// The one in use: the system's unless a test put another in its place.
FileSystem& file_system();

// Puts `replacement` in place of the file system for its lifetime (tests).
class FileSystemOverride {
 public:
  explicit FileSystemOverride(FileSystem& replacement);
  ~FileSystemOverride();
  FileSystemOverride(const FileSystemOverride&) = delete;
  FileSystemOverride& operator=(const FileSystemOverride&) = delete;

 private:
  FileSystem* previous_;
};

// The system's calls, for a test's file system to pass on to.
FileSystem& system_file_system();

}  // namespace velora::platform
