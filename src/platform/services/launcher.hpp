// Starting desktop programs (xdg-open) from an argument vector, never
// through a shell, without waiting for them.
//
//   launcher.launch({"xdg-open", "https://velora.example/"});
//
// launch() fails at once when the program cannot be started (none on PATH);
// one that starts and later exits with a failure is reported by failed(),
// polled once a frame. Headless runs and tests use the recording launcher,
// which starts nothing.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velora::platform {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // argv[0] is looked up in PATH. False when it could not be started.
  virtual bool launch(const std::vector<std::string>& argv) = 0;
  // The commands that started and have since exited with a failure.
  virtual std::vector<std::vector<std::string>> failed() { return {}; }
};

// Starts the program and reaps it later, without waiting for it.
class SpawnLauncher : public Launcher {
 public:
  ~SpawnLauncher() override;
  bool launch(const std::vector<std::string>& argv) override;
  std::vector<std::vector<std::string>> failed() override;

 private:
  void reap();
  std::mutex mutex_;  // launch() may run on a background job
  std::vector<std::pair<int, std::vector<std::string>>> children_;
  std::vector<std::vector<std::string>> failed_;
};

class RecordingLauncher : public Launcher {
 public:
  bool launch(const std::vector<std::string>& argv) override;
  std::vector<std::vector<std::string>> launched() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<std::string>> launched_;
};

}  // namespace velora::platform
