#include "platform/services/share.hpp"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include "platform/services/gallery.hpp"
#include "platform/services/services.hpp"

extern char** environ;

namespace velora::platform {

SpawnLauncher::~SpawnLauncher() { reap(); }

bool SpawnLauncher::launch(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    spdlog::warn("cannot start {}: error {}", argv[0], rc);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    children_.push_back(pid);
  }
  reap();
  return true;
}

void SpawnLauncher::reap() {
  std::lock_guard lock(mutex_);
  std::erase_if(children_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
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

Share::Share(Engine& engine) : engine_(engine) {
  if (engine.headless()) launcher_ = std::make_unique<RecordingLauncher>();
  else launcher_ = std::make_unique<SpawnLauncher>();
}

Share::~Share() { jobs_.wait(); }

void Share::share_image(const RuntimeImage& image, const std::string& file_name, const std::string& message,
                        const std::string& /*subject*/) {
  engine_.services().set_clipboard(message);
  if (!image || !is_plain_file_name(file_name)) {
    spdlog::warn("share: no picture to share as '{}'", file_name);
    return;
  }
  SDL_Surface* copy = SDL_DuplicateSurface(const_cast<SDL_Surface*>(image.surface()));
  if (!copy) return;
  const std::filesystem::path file = engine_.services().data_dir() / "Shared" / file_name;
  Launcher* launcher = launcher_.get();
  jobs_.run([copy, file, launcher] {
    const Status written = write_jpeg(copy, file);
    SDL_FreeSurface(copy);
    if (!written) {
      spdlog::warn("share: {}", written.error());
      return;
    }
    launcher->launch({"xdg-open", file.string()});
  });
}

}  // namespace velora::platform
