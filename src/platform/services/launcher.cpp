/*
 * Starts programs without waiting and keeps their process ids until they end. Each launch() and
 * failed() call also polls the running children, and a failed command is kept until failed() hands
 * it over once.
 */
#include "platform/services/launcher.hpp"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace velora::platform {

SpawnLauncher::~SpawnLauncher() { reap(); }

bool SpawnLauncher::launch(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp needs a null pointer to end the argument list.
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    // posix_spawnp returns its error number, so rc is used here rather than errno.
    spdlog::warn("cannot start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    children_.emplace_back(pid, argv);
  }
  // Called after the block above releases mutex_, since reap() takes the same non-recursive lock.
  reap();
  return true;
}

void SpawnLauncher::reap() {
  std::lock_guard lock(mutex_);
  std::erase_if(children_, [this](const auto& child) {
    int status = 0;
    const int done = ::waitpid(child.first, &status, WNOHANG);
    // Zero means the child is still running, so it stays listed for the next poll.
    if (done == 0) return false;
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      spdlog::warn("{} ended in failure (status {})", child.second[0], status);
      failed_.push_back(child.second);
    }
    return true;
  });
}

std::vector<std::vector<std::string>> SpawnLauncher::failed() {
  reap();
  std::lock_guard lock(mutex_);
  return std::exchange(failed_, {});
}

bool RecordingLauncher::launch(const std::vector<std::string>& argv) {
  std::lock_guard lock(mutex_);
  launched_.push_back(argv);
  return true;
}

std::vector<std::vector<std::string>> RecordingLauncher::launched() const {
  std::lock_guard lock(mutex_);
  return launched_;
}

}  // namespace velora::platform
