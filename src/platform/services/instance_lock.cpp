/*
 * Opens or creates the lock file and takes an exclusive flock on it without blocking; the
 * descriptor then belongs to the returned object, whose destructor closes it.
 */
#include "platform/services/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace velora::platform {

Result<InstanceLock> InstanceLock::take(const std::filesystem::path& data_dir) {
  std::error_code ec;
  // The error code is not read: if the folder could not be made, open() below fails and reports
  // it.
  std::filesystem::create_directories(data_dir, ec);
  const std::filesystem::path file = data_dir / "velora.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Error{"cannot open " + file.string() + ": " + std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close() may change errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Error{"Velora is already running on the data folder " + data_dir.string()};
    return Error{"cannot lock " + file.string() + ": " + std::strerror(why)};
  }
  return InstanceLock(fd);
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace velora::platform
