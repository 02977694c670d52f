// Share: hands a picture to the desktop and the message to the clipboard.
//
//   engine.system<Share>().share_image(photo, "202406150.jpg", "From Lumivan with love", "");
//
// The picture is written as a JPEG to <data>/Shared/<file name> off the
// frame and then opened with the desktop's handler (`xdg-open FILE`, started
// with an argument vector, never through a shell). The message goes on the
// clipboard at once. When no program can open the picture (no xdg-open, or
// it fails), an alert "Cannot share the picture" says where it was saved.
// Headless runs and tests get a recording launcher that starts nothing.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/image_codec.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/services/background_jobs.hpp"
#include "platform/services/launcher.hpp"

namespace velora::platform {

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
  // Main thread, once a frame: tells the player of pictures not opened.
  void report_unopened();
  void tell(const std::string& file);

  Engine& engine_;
  const ImageCodec& images_;
  std::unique_ptr<Launcher> launcher_;
  std::mutex mutex_;                   // between the share jobs and the frame
  std::vector<std::string> unopened_;  // pictures no program could be started for
  BackgroundJobs jobs_;                // last: joined before the launcher goes
};

}  // namespace velora::platform
