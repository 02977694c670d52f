#include "app/app.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/sdl_mixer.hpp"
#include "platform/backend/sdl_desktop_text.hpp"
#include "platform/backend/sdl_image_codec.hpp"
#include "platform/engine/engine.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/render/font_faces.hpp"
#include "platform/render/renderer.hpp"
#include "platform/resources/resources.hpp"
#include "platform/script/script.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/data_folder.hpp"
#include "platform/services/instance_lock.hpp"
#include "platform/services/net.hpp"
#include "platform/services/services.hpp"
#include "platform/settings/settings_file.hpp"
#include "platform/store/store.hpp"
#include "platform/time/frame_pacer.hpp"
#include "platform/util/durable_file.hpp"
#include "platform/window/window.hpp"
#include "server/content_server.hpp"
#include "server/leaderboard/open_leaderboard_service.hpp"
#include "server/running_server.hpp"

namespace velora::app {
namespace {
std::atomic<bool> g_stop_signal{false};

void on_stop_signal(int) { g_stop_signal = true; }

// Ctrl+C, a kill, and the terminal closing (SIGHUP) all end the run the
// normal way, saving the game.
void on_stop_signals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, on_stop_signal);
}

constexpr const char* kNoDisplay = "no display: run with --headless, or set DISPLAY";

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// SDL falls back on drivers that show nothing ("offscreen", "dummy") when it
// reaches no display; a game nobody can see is only ever asked for by name.
bool invisible_video_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || name != asked;
}

// The settings file: --config, else the one in a folder given with
// --data-dir (so a test's data folder is a world of its own), else the
// desktop's config folder.
std::filesystem::path settings_file(const Options& o, const std::filesystem::path& data) {
  if (!o.config.empty()) return o.config;
  if (!o.data_dir.empty()) return data / "settings.json";
  return platform::default_config_dir() / "settings.json";
}

// A settings file named on the command line must be good; a default one that
// is unreadable is kept aside and the defaults are used.
std::optional<platform::Settings> load_settings(const Options& o, const std::filesystem::path& data) {
  if (!o.config.empty()) {
    auto loaded = platform::Settings::load(o.config);
    if (!loaded) {
      spdlog::critical("{}", loaded.error());
      return std::nullopt;
    }
    return *loaded;
  }
  return platform::read_settings_file(settings_file(o, data));
}

// The game's own server, in process or alone with --serve: its content's
// served folder, the game's data folder for the key and the SQLite store,
// and the server's default limits (an operator runs velora-server instead).
platform::ServerConfig game_server_config(const Options& o, const std::filesystem::path& served, int port,
                                          const std::filesystem::path& data) {
  platform::ServerConfig config;
  config.served = served;
  config.state_dir = data;
  config.port = port;
  config.leaderboard_store = o.leaderboard_store;
  config.leaderboard.top_cache = {};  // the player's own new best shows at once
  return config;
}

// Before this run writes anything: what a killed run was writing (a
// download, the settings, a screenshot) never took its name and goes.
void remove_unfinished_writes(const Options& o, const std::filesystem::path& data) {
  int removed = platform::remove_stale_temporaries(data, /*recursive=*/true);
  const std::filesystem::path settings_folder = settings_file(o, data).parent_path();
  if (settings_folder != data) removed += platform::remove_stale_temporaries(settings_folder, /*recursive=*/false);
  if (removed > 0) spdlog::info("removed {} unfinished file(s) that an earlier run left", removed);
}

// The shared leaderboards that a content server hosts, or none (logged) when
// their store cannot be opened: the content is served either way.
std::unique_ptr<platform::LeaderboardService> open_leaderboards(const platform::ServerConfig& config) {
  auto opened = platform::open_leaderboard_service(config);
  if (!opened) {
    spdlog::error("no shared leaderboards: {}", opened.error());
    return nullptr;
  }
  return std::move(*opened);
}

// The in-process content server on loopback: at the settings' port, or on
// any free one when that is taken. Nothing depends on the number, since every
// address of our content is written with {server}.
std::unique_ptr<platform::ContentServer> start_content_server(platform::ServerConfig config,
                                                              platform::LeaderboardService* leaderboards) {
  auto start = [&]() -> platform::Result<std::unique_ptr<platform::ContentServer>> {
    auto def = platform::content_server_def(config, leaderboards);
    if (!def) return platform::Error{def.error()};
    return platform::ContentServer::start(std::move(*def));
  };
  auto started = start();
  if (!started && config.port != 0) {
    spdlog::info("{}; letting the system pick a port", started.error());
    config.port = 0;
    started = start();
  }
  if (!started) {
    spdlog::warn("no content server: {}", started.error());
    return nullptr;
  }
  return std::move(*started);
}

// --serve: the content server alone, until SIGINT or SIGTERM.
int serve_content(const Options& o, const platform::Settings& settings, const std::filesystem::path& data) {
  const auto served = platform::Resources::default_root(std::filesystem::path(o.executable)) / "served";
  auto running = platform::start_server(game_server_config(o, served, o.port.value_or(settings.server_port), data));
  if (!running) {
    std::cerr << running.error() << '\n';
    return 1;
  }
  on_stop_signals();
  std::cout << "serving " << served.string() << " at " << running->content->base() << std::endl;
  while (!g_stop_signal) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}

// A damaged save file is the player's progress: they hear of it at once,
// with what was kept and where the old file is, not only from a log line.
void tell_of_recovery(platform::Engine& engine, const platform::StoreRecovery& recovery) {
  const std::string kept = recovery.kept_entries == 0
                               ? "Nothing in it could be read, so the game starts afresh."
                               : "The game kept everything it could still read (" +
                                     std::to_string(recovery.kept_entries) +
                                     (recovery.kept_entries == 1 ? " saved value" : " saved values") +
                                     ") and plays on from there.";
  engine.system<platform::Alerts>().show("Your progress file was damaged",
                                         "The file holding your progress could not be read whole. " + kept +
                                             " The damaged file is kept, untouched, as " + recovery.aside.string(),
                                         {"OK"});
}

// Sound goes to the sound card unless muted or headless. Without a card the
// mixer keeps every playback clock running silently, says so once, and plays
// on the default device as soon as one comes.
void use_sound_card(platform::Engine& engine, const platform::Resources& resources,
                    const platform::Settings& settings) {
  auto mixer = platform::SdlMixer::open(
      resources, {.buffer_frames = settings.audio_buffer_frames, .calibration = settings.audio_calibration});
  if (auto s = engine.system<platform::AudioSystem>().set_device(std::move(mixer)); !s) {
    spdlog::warn("{}; playing without sound", s.error());
  }
}

// Nobody watches a minimised window or a game behind the "Paused" card: a
// few frames a second keep it answering without spending the processor.
int frames_per_second(platform::Engine& engine, const platform::Window& window) {
  constexpr int kIdleFramesPerSecond = 8;
  const bool idle = window.is_minimized() || engine.system<platform::Focus>().play_paused();
  return idle ? kIdleFramesPerSecond : engine.clock().target_fps();
}

// Fontconfig reads its configuration and caches before it answers the first
// question, tens of milliseconds that the first screen's texts would wait
// for: asked now, on a worker, while the stores, the server and the window
// open.
std::future<void> look_up_faces_early() {
  return std::async(std::launch::async, [] {
    for (platform::Face face : {platform::Face::Display, platform::Face::Body, platform::Face::Symbol})
      platform::face_file(face);
  });
}

// The --script file, read whole before anything opens; none without one.
platform::Result<std::optional<platform::Script>> read_script(const Options& o) {
  if (o.script.empty()) return std::optional<platform::Script>{};
  auto loaded = platform::Script::load(o.script);
  if (!loaded) return platform::Error{loaded.error()};
  return std::optional<platform::Script>(std::move(*loaded));
}

// The game's own content server on loopback and the shared leaderboards it
// hosts; neither when offline. Made before the engine, so both outlive every
// request the game makes; the leaderboards before the server that calls them.
struct GameServer {
  std::unique_ptr<platform::LeaderboardService> leaderboards;
  std::unique_ptr<platform::ContentServer> server;
};

GameServer start_game_server(const Options& o, const platform::Settings& settings, const std::filesystem::path& data,
                             platform::Resources& resources) {
  GameServer game;
  if (o.offline) return game;
  const auto config = game_server_config(o, resources.root() / "served", settings.server_port, data);
  game.leaderboards = open_leaderboards(config);
  game.server = start_content_server(config, game.leaderboards.get());
  if (game.server) resources.set_server_base(game.server->base());
  return game;
}

// A window opens links in the desktop's browser; headless runs open nothing.
std::unique_ptr<platform::Browser> browser_for(const Options& o) {
  if (o.headless) return std::make_unique<platform::RecordingBrowser>();
  return std::make_unique<platform::DesktopBrowser>();
}

platform::EngineDef engine_def(const Options& o, platform::Store& store, platform::Resources& resources,
                               platform::Services& services) {
  platform::EngineDef def;
  def.headless = o.headless;
  if (!o.now.empty()) def.start_time = platform::WallClock::parse_local(o.now);
  def.seed = o.seed;
  def.store = &store;
  def.resources = &resources;
  def.services = &services;
  return def;
}

// The engine's modules as the settings and the command line have them: the
// fixed step, the network, the screens, the sound.
void set_up_engine(platform::Engine& engine, const Options& o, const platform::Settings& settings,
                   const platform::Resources& resources) {
  engine.clock().set_fixed_delta(settings.fixed_step);
  if (o.offline) engine.system<platform::Net>().http().set_offline(true);
  register_faded_screens(engine.screens());
  if (!o.mute && !o.headless) use_sound_card(engine, resources, settings);
  engine.system<platform::AudioSystem>().set_mix(settings.music_volume, settings.effects_volume, settings.muted);
}

// The window where the player left it, unless the command line sizes it.
platform::WindowDef window_def(const Options& o, const platform::Settings& settings) {
  const bool known = !o.window_given && settings.window_width > 0;
  return {.width = known ? settings.window_width : o.window_width,
          .height = known ? settings.window_height : o.window_height,
          .has_position = known,
          .x = settings.window_x,
          .y = settings.window_y,
          .maximized = !o.window_given && settings.window_maximized,
          .fullscreen = o.fullscreen || settings.fullscreen,
          .vsync = settings.vsync};
}

// Where the frames go: the window, or (headless, no window) an offscreen
// canvas for screenshots. Fails only when the window cannot open.
platform::Result<platform::Window*> open_display(platform::Engine& engine, const Options& o,
                                                 const platform::Settings& settings) {
  if (o.headless) {
    if (auto s = engine.system<platform::Renderer>().open_offscreen(o.window_width, o.window_height); !s) {
      spdlog::warn("screenshots unavailable: {}", s.error());
    }
    return static_cast<platform::Window*>(nullptr);
  }
  auto& window = engine.system<platform::Window>();
  if (auto s = window.open(window_def(o, settings)); !s) return platform::Error{s.error()};
  engine.system<platform::Input>().use_text_entry(std::make_unique<platform::SdlTextEntry>());
  return &window;
}

// The first screen, and what the player must hear of before playing.
void show_first_screen(platform::Engine& engine, const Options& o, const platform::Store& store) {
  // A run started on a game's screen plays that game, as if the hub had picked it.
  if (const auto game = game_of_screen(o.scene)) MyCommon::playingGame = *game;
  // parse_options took only a registered screen's name.
  engine.switch_screen_now(engine.screens().index_of(o.scene).value());
  // A store that cannot be written is said at the start, not at the first save.
  MyUtils::ReportSaving(store.writable());
  if (store.recovery()) tell_of_recovery(engine, *store.recovery());
}

// Frames until --frames, the script's end, a quit or a stop signal: headless
// ones of exactly 1/target_fps, a window's paced to its frame rate.
void run_frames(platform::Engine& engine, const Options& o, platform::Script* script, platform::Window* window) {
  platform::FramePacer pacer;
  for (int64_t frame = 0; !o.frames || frame < *o.frames; ++frame) {
    if (script && script->before_frame(engine, std::cout) == platform::Script::Step::Finished) break;
    if (window) window->pump_events();
    if (g_stop_signal || engine.quit_requested()) break;
    if (o.headless) {
      engine.step_frame();
    } else {
      engine.step_frame(pacer.wait_next_frame(frames_per_second(engine, *window)));
    }
  }
}

// Everything the run wrote is on disk, or its failure said, before the exit
// status is given: a failed save's, else the script's, else the engine's.
int finish_run(platform::Engine& engine, const Options& o, platform::Store& store, platform::Script* script,
               platform::Window* window) {
  std::cout.flush();
  if (window) window->remember_place();
  // Screenshots taken during the run (F12, the script's `shot`) are written
  // by a worker; the files are complete, and a failure said, before exit.
  if (script) script->wait_for_shots();
  engine.system<platform::Renderer>().wait_screenshots();

  if (!o.screenshot.empty()) {
    if (auto s = engine.system<platform::Renderer>().screenshot(o.screenshot); !s) {
      spdlog::error("screenshot failed: {}", s.error());
    }
  }
  if (auto saved = store.save(); !saved) {
    spdlog::critical("could not save the game: {}", saved.error());
    return 1;
  }
  if (script && script->exit_code() != 0) {
    std::cerr << script->failure() << '\n';
    return script->exit_code();
  }
  return engine.exit_code();
}

int run_engine(const Options& o, const platform::Settings& settings, const std::filesystem::path& data) {
  auto faces = look_up_faces_early();
  auto read = read_script(o);
  if (!read) {
    std::cerr << read.error() << '\n';
    return 2;
  }
  std::optional<platform::Script> script = std::move(*read);
  platform::Script* const driver = script ? &*script : nullptr;

  auto store = platform::Store::open(data / "store.sqlite3");
  platform::Resources resources(platform::Resources::default_root(std::filesystem::path(o.executable)));
  const GameServer game_server = start_game_server(o, settings, data, resources);
  platform::Services services(settings, data, browser_for(o), std::make_unique<platform::SdlImageCodec>());
  services.set_settings_file(settings_file(o, data));
  if (!o.headless) services.use_desktop_clipboard(std::make_unique<platform::SdlClipboard>());

  platform::Engine engine(engine_def(o, *store, resources, services));
  set_up_engine(engine, o, settings, resources);
  const auto window = open_display(engine, o, settings);
  if (!window) {
    spdlog::critical("{} (run with --headless where there is no display)", window.error());
    return 1;
  }

  on_stop_signals();
  show_first_screen(engine, o, *store);
  run_frames(engine, o, driver, *window);
  return finish_run(engine, o, *store, driver, *window);
}
}  // namespace

int run(const Options& o) {
  const std::filesystem::path data = platform::absolute_data_dir(
      o.data_dir.empty() ? platform::default_data_dir() : std::filesystem::path(o.data_dir));
  remove_unfinished_writes(o, data);
  auto settings = load_settings(o, data);
  if (!settings) return 2;
  if (o.serve) return serve_content(o, *settings, data);
  if (!o.headless && !has_display()) {
    std::cerr << "velora: " << kNoDisplay << '\n';
    return 1;
  }
  auto lock = platform::InstanceLock::take(data);
  if (!lock) {
    std::cerr << "velora: " << lock.error() << '\n';
    // A player who started it from a menu sees no terminal; a script run has nobody to click.
    if (!o.headless && o.script.empty()) {
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Velora", lock.error().c_str(), nullptr);
    }
    return 1;
  }

  // We save on SIGINT/SIGTERM ourselves; SDL must not turn them into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const Uint32 subsystems = o.headless ? 0 : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  // Only drivers that show a window, unless the player names one: a display
  // that cannot be reached fails here with SDL's reason, instead of falling
  // back on an invisible driver.
  if (!o.headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(subsystems) != 0) {
    spdlog::critical("cannot start SDL: {}", SDL_GetError());
    return 1;
  }
  if (!o.headless && invisible_video_driver()) {
    std::cerr << "velora: " << kNoDisplay << '\n';
    SDL_Quit();
    return 1;
  }
  const int code = run_engine(o, *settings, data);
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
  return code;
}

}  // namespace velora::app
