#include "app/app.hpp"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <spdlog/spdlog.h>

#include "app/screen_table.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/data_folder.hpp"
#include "platform/services/services.hpp"
#include "platform/store/store.hpp"
#include "platform/time/frame_pacer.hpp"

namespace velora::app {
namespace {
std::atomic<bool> g_stop_signal{false};

void on_stop_signal(int) { g_stop_signal = true; }

// A settings file named on the command line must be good; the one in the data
// folder only overrides the defaults when it reads well.
std::optional<platform::Settings> load_settings(const Options& o, const std::filesystem::path& data) {
  if (!o.config.empty()) {
    auto loaded = platform::Settings::load(o.config);
    if (!loaded) {
      spdlog::critical("{}", loaded.error());
      return std::nullopt;
    }
    return *loaded;
  }
  const auto file = data / "settings.json";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    auto loaded = platform::Settings::load(file);
    if (loaded) return *loaded;
    spdlog::warn("{}; using the default settings", loaded.error());
  }
  return platform::Settings::defaults();
}
}  // namespace

int run(const Options& o) {
  const std::filesystem::path data =
      o.data_dir.empty() ? platform::default_data_dir() : std::filesystem::path(o.data_dir);
  auto settings = load_settings(o, data);
  if (!settings) return 2;

  auto store = platform::Store::open(data / "store.sqlite3");
  platform::Resources resources(platform::Resources::default_root(std::filesystem::path(o.executable)));
  platform::Services services(*settings, data, std::make_unique<platform::RecordingBrowser>());

  platform::EngineDef def;
  def.headless = o.headless;
  if (!o.now.empty()) def.start_time = platform::WallClock::parse_local(o.now);
  def.seed = o.seed;
  def.store = store.get();
  def.resources = &resources;
  def.services = &services;
  platform::Engine engine(def);
  engine.clock().set_fixed_delta(settings->fixed_step);
  register_screens(engine.screens());

  const auto first = engine.screens().index_of(o.scene);
  if (!first) {
    spdlog::critical("no screen named '{}'", o.scene);
    return 2;
  }

  std::signal(SIGINT, on_stop_signal);
  std::signal(SIGTERM, on_stop_signal);
  engine.switch_screen_now(*first);

  platform::FramePacer pacer;
  for (int64_t frame = 0; !o.frames || frame < *o.frames; ++frame) {
    if (g_stop_signal || engine.quit_requested()) break;
    if (o.headless) {
      engine.step_frame();
    } else {
      engine.step_frame(pacer.wait_next_frame(engine.clock().target_fps()));
    }
  }

  if (auto saved = store->save(); !saved) {
    spdlog::critical("could not save the game: {}", saved.error());
    return 1;
  }
  return engine.exit_code();
}

}  // namespace velora::app
