// A file system for tests that passes every call on to the real one, makes
// the call a test picks fail (or write short, or run out of space), can stop
// the "process" at the rename, and keeps a model of one folder that tells
// what a power cut would leave there: only what was synced (a file's bytes
// by fsync of the file, its name by fsync of the folder) survives.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/util/file_system.hpp"

namespace velora::testing_support {

enum class FileFault {
  None,
  OpenFails,          // creating a file fails (EACCES)
  WriteFails,         // the first write fails (EIO)
  ShortWrites,        // every write takes at most a few bytes
  NoSpace,            // a write fails with ENOSPC after some bytes
  SyncFails,          // fsync of a file fails (EIO)
  RenameFails,        // rename and link fail (EIO)
  FolderSyncFails,    // fsync of the folder fails (EIO)
  CrashBeforeRename,  // the process stops instead of renaming
  CrashAfterRename,   // the process stops right after the rename
};

const char* fault_name(FileFault fault);
std::vector<FileFault> every_file_fault();

class FaultyFileSystem final : public platform::FileSystem {
 public:
  // Models `folder` as it is now: every file in it counts as synced.
  FaultyFileSystem(std::filesystem::path folder, FileFault fault);

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t write(int fd, const void* data, size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const char* from, const char* to) override;
  int link(const char* from, const char* to) override;
  int unlink(const char* path) override;

  // Whether the process "stopped": every call since has failed and done nothing.
  bool crashed() const;
  // Whether the fault was met at all (a writer that never renames meets no rename fault).
  bool struck() const;
  // Name → bytes in the folder after a power cut now.
  std::map<std::string, std::string> after_power_cut() const;

 private:
  struct Node {
    std::string bytes, synced;
  };
  struct Open {
    int node = -1;  // -1: the folder itself
  };
  bool in_folder(const char* path, std::string& name) const;
  // rename (`moves`) and link alike: the faults around the new name, and the
  // written contents following the name.
  int give_name(const char* from, const char* to, bool moves, const std::function<int(const char*, const char*)>& op);
  bool stopped(int& result);

  const std::filesystem::path folder_;
  const FileFault fault_;
  mutable std::mutex mutex_;
  std::vector<Node> nodes_;
  std::map<std::string, int> names_, synced_names_;
  std::map<int, Open> open_;
  bool crashed_ = false, struck_ = false;
  int writes_ = 0;
};

}  // namespace velora::testing_support
