/*
 * Puts the message on the clipboard, then writes the picture and asks the desktop to open it in a
 * background job. The job shows no alerts itself: it leaves a path that could not be opened in
 * unopened_, under mutex_, and the Input phase hook reports it.
 */
#include "platform/services/share.hpp"

#include <spdlog/spdlog.h>

#include "platform/services/alerts.hpp"
#include "platform/services/gallery.hpp"
#include "platform/services/services.hpp"

namespace velora::platform {

Share::Share(Engine& engine)
    : engine_(engine), images_(engine.services().images()), jobs_([&images = images_] { images.end_thread(); }) {
  if (engine.headless()) launcher_ = std::make_unique<RecordingLauncher>();
  else launcher_ = std::make_unique<SpawnLauncher>();
  engine.add_phase_hook(Phase::Input, [this] { report_unopened(); });
}

void Share::report_unopened() {
  std::vector<std::string> files;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the lock is not held while the alerts are shown.
    files.swap(unopened_);
  }
  for (const auto& argv : launcher_->failed()) {
    if (argv.size() == 2 && argv[0] == "xdg-open") files.push_back(argv[1]);
  }
  for (const auto& file : files) tell(file);
}

void Share::tell(const std::string& file) {
  engine_.system<Alerts>().show("Cannot share the picture",
                                "No program could open it. The picture was saved to " + file, {"OK"});
}

// The jobs use this object's members, so they must finish before those are destroyed.
Share::~Share() { jobs_.wait(); }

void Share::share_image(const RuntimeImage& image, const std::string& file_name, const std::string& message,
                        const std::string& /*subject*/) {
  // Comes first, so the message is on the clipboard even when there is no picture to share.
  engine_.services().set_clipboard(message);
  if (!image || !is_plain_file_name(file_name)) {
    spdlog::warn("share: no picture to share as '{}'", file_name);
    return;
  }
  const Pixels* pixels = image.pixels();
  if (!pixels) return;
  const std::filesystem::path file = engine_.services().data_dir() / "Shared" / file_name;
  Launcher* launcher = launcher_.get();
  // The pixels are copied because the caller's image may be gone before the job runs.
  jobs_.run([this, copy = *pixels, file, launcher] {
    const Status written = write_jpeg(images_, copy, file);
    if (!written) {
      spdlog::warn("share: {}", written.error());
      return;
    }
    if (launcher->launch({"xdg-open", file.string()})) return;
    std::lock_guard lock(mutex_);
    unopened_.push_back(file.string());
  });
}

}  // namespace velora::platform
