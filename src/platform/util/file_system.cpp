#include "platform/util/file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace velora::platform {
namespace {

class SystemFileSystem final : public FileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
  int fsync(int fd) override { return ::fsync(fd); }
  int close(int fd) override { return ::close(fd); }
  int rename(const char* from, const char* to) override { return std::rename(from, to); }
  int link(const char* from, const char* to) override { return ::link(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
};

// Null: the system's. Constant-initialised, so a write made while other
// statics are set up finds it too.
constinit std::atomic<FileSystem*> g_in_use{nullptr};

}  // namespace

FileSystem& system_file_system() {
  static SystemFileSystem system;
  return system;
}

FileSystem& file_system() {
  FileSystem* replacement = g_in_use.load(std::memory_order_acquire);
  return replacement ? *replacement : system_file_system();
}

FileSystemOverride::FileSystemOverride(FileSystem& replacement)
    : previous_(g_in_use.exchange(&replacement, std::memory_order_acq_rel)) {}

FileSystemOverride::~FileSystemOverride() { g_in_use.store(previous_, std::memory_order_release); }

}  // namespace velora::platform
