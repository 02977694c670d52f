// Share: hands a picture to the desktop and the message to the clipboard.
//
//   engine.system<Share>().share_image(photo, "202406150.jpg", "From Lumivan with love", "");
//
// The picture is written as a JPEG to <data>/Shared/<file name> off the
// frame and then opened with the desktop's handler (`xdg-open FILE`, started
// with an argument vector, never through a shell). The message goes on the
// clipboard at once. Headless runs and tests get a recording launcher that
// starts nothing.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/services/background_jobs.hpp"

namespace velora::platform {

// Starts a program from an argument vector (argv[0] looked up in PATH).
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual bool launch(const std::vector<std::string>& argv) = 0;
};

// Starts the program and reaps it later, without waiting for it.
class SpawnLauncher : public Launcher {
 public:
  ~SpawnLauncher() override;
  bool launch(const std::vector<std::string>& argv) override;

 private:
  void reap();
  std::mutex mutex_;
  std::vector<int> children_;
};

class RecordingLauncher : public Launcher {
 public:
  bool launch(const std::vector<std::string>& argv) override;
  std::vector<std::vector<std::string>> launched() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<std::string>> launched_;
};

class Share : public EngineSystem {
 public:
  explicit Share(Engine& engine);
  ~Share() override;

  // `subject` is accepted for the callers' sake; a desktop handler has no use for it.
  void share_image(const RuntimeImage& image, const std::string& file_name, const std::string& message,
                   const std::string& subject);
  Launcher& launcher() { return *launcher_; }
  void set_launcher(std::unique_ptr<Launcher> launcher) {
    jobs_.wait();  // a running share still uses the old one
    launcher_ = std::move(launcher);
  }
  void wait_idle() { jobs_.wait(); }

 private:
  Engine& engine_;
  std::unique_ptr<Launcher> launcher_;
  BackgroundJobs jobs_;  // last: joined before the launcher goes
};

}  // namespace velora::platform
