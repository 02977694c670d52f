/*
 * Builds an engine with its store, resources and services for a test, then drives it frame by
 * frame without a display. The constructor fills in what the definition leaves out, start switches
 * to a screen, and the step functions advance time. tap and text look objects up by path; tap
 * feeds the input system and steps once so that the engine handles it.
 */
#include "support/harness.hpp"

#include <unistd.h>

#include <spdlog/spdlog.h>
#include <cmath>

#include "platform/backend/sdl_image_codec.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {

namespace {
// Tests run in parallel processes; each harness gets a folder of its own.
std::filesystem::path fresh_data_dir() {
  // Tells apart several harnesses within one process, as the process id does between processes.
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("velora-harness-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}
}  // namespace

// own_data_dir_ stays empty when the test supplies a folder, and the destructor relies on that to
// leave the test's folder alone. The initialisers read def.data_dir before the body fills it in.
Harness::Harness(HarnessDef def)
    : own_data_dir_(def.data_dir.empty() ? fresh_data_dir() : std::filesystem::path()),
      store_(def.store ? std::move(def.store) : Store::in_memory()),
      resources_(def.content.empty() ? Resources() : Resources(def.content)) {
  if (def.data_dir.empty()) def.data_dir = own_data_dir_;
  std::unique_ptr<Browser> browser = std::move(def.browser);
  if (!browser) {
    auto recording = std::make_unique<RecordingBrowser>();
    // The plain pointer is taken before ownership moves on to the services, which keep the browser
    // alive for browser() to return.
    browser_ = recording.get();
    browser = std::move(recording);
  }
  services_ = std::make_unique<Services>(std::move(def.settings), def.data_dir, std::move(browser),
                                         std::make_unique<SdlImageCodec>());
  EngineDef ed;
  ed.headless = true;
  ed.start_time = WallClock::parse_local(def.now);
  // A bad time is only logged and construction goes on, so look for this message when a test's
  // clock is not what it set.
  if (!ed.start_time) spdlog::error("harness: bad start time '{}'", def.now);
  ed.seed = def.seed;
  ed.store = store_.get();
  ed.resources = &resources_;
  ed.services = services_.get();
  engine_ = std::make_unique<Engine>(ed);
  if (def.screens) def.screens(engine_->screens());
}

Harness::~Harness() {
  // The engine holds plain pointers to the store, resources and services, so it goes while they
  // still exist, and before the data folder is deleted.
  engine_.reset();
  if (!own_data_dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(own_data_dir_, ec);
  }
}

void Harness::start(std::string_view screen) {
  auto index = engine_->screens().index_of(screen);
  if (!index) {
    spdlog::error("harness: no screen '{}'", screen);
    return;
  }
  engine_->switch_screen_now(*index);
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->step_frame();
}

void Harness::step_seconds(double seconds) {
  const double frames = seconds * engine_->clock().target_fps();
  // Rounds up to whole frames: at 60 frames a second, 2.51 s is 150.6 and runs 151. The small
  // subtraction keeps a product such as 150.00000000000003 from costing an extra frame.
  step(static_cast<int>(std::ceil(frames - 1e-9)));
}

}  // namespace velora::platform

namespace velora::platform {

bool Harness::tap(std::string_view path) {
  Object* o = find_by_object_path(*engine_, path);
  if (!o) return false;
  const auto centre = visible_center(*engine_, *o);
  if (!centre) return false;
  Input& input = engine_->system<Input>();
  const double t = engine_->clock().unscaled_time();
  // Press and release carry the same time and are both queued before the one step, so a tap has no
  // duration.
  input.push_down(0, *centre, t);
  input.push_up(0, *centre, t);
  step();
  return true;
}

std::optional<std::string> Harness::text(std::string_view path) {
  Object* o = find_by_object_path(*engine_, path);
  if (!o) return std::nullopt;
  const Text* t = o->get<Text>();
  if (!t) return std::nullopt;
  return t->text;
}

}  // namespace velora::platform
