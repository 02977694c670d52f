// One running game per data folder. Two games writing one store and one
// settings file would each overwrite what the other saved, so a game holds
// an advisory lock on "<data>/velora.lock" for as long as it runs. The lock
// is the kernel's (flock), so it goes with the process however that ends:
// the lock file of a killed game is simply taken over by the next one.
#pragma once

#include <filesystem>

#include "platform/util/result.hpp"

namespace velora::platform {

class InstanceLock {
 public:
  // Takes the data folder's lock; an error saying so when another process
  // holds it, or when the lock file cannot be made.
  static Result<InstanceLock> take(const std::filesystem::path& data_dir);

  InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace velora::platform
