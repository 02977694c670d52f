// Flushes a folder's entries to disk, so that a file just renamed into it
// survives a power loss as well as its contents do. Best effort: a folder that
// cannot be opened is left as it is.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace velora::platform {

inline void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace velora::platform
