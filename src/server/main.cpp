// velora-server: the content server and the shared leaderboards without the
// game, as its configuration file says (docs/server.md), until SIGINT or
// SIGTERM.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "server/running_server.hpp"

namespace {
namespace fs = std::filesystem;
using velora::platform::ServerConfig;

// The only state shared between the signal handler and main.
std::atomic<bool> g_stop_signal{false};

// Just sets the flag, since little else is allowed inside a signal handler; main polls it and does
// the stopping on its own thread.
void on_stop_signal(int) { g_stop_signal = true; }

// Without a configuration: the served folder of the build tree beside the
// binary, else of an installed tree (share/velora-server/served).
fs::path default_served(const fs::path& executable) {
  std::error_code ec;
  // Symlinks are resolved first, so a link to the binary still leads to its real folder. For
  // /opt/v/bin/velora-server this tries /opt/v/bin/content/served, then
  // /opt/v/share/velora-server/served.
  const fs::path folder = fs::weakly_canonical(executable, ec).parent_path();
  const fs::path beside = folder / "content" / "served";
  if (fs::is_directory(beside, ec)) return beside;
  return folder.parent_path() / "share" / "velora-server" / "served";
}

}  // namespace

int main(int argc, char** argv) {
  std::string config_file;
  // Optional, so that an explicit --port 0 differs from no option at all and still overrides the
  // configuration.
  std::optional<int> port;
  CLI::App cli{"The Velora content server and shared leaderboards, without the game"};
  cli.set_version_flag("--version", std::string("velora-server ") + VELORA_VERSION);
  cli.add_option("--config", config_file, "The server's configuration (JSON, see docs/server.md)")
      ->check(CLI::ExistingFile)
      ->option_text("FILE");
  cli.add_option("--port", port, "Listen on this port instead of the configuration's; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->option_text("PORT");
  // Returns from main by itself on --help, --version or a bad argument.
  CLI11_PARSE(cli, argc, argv);

  ServerConfig config;
  if (!config_file.empty()) {
    auto loaded = velora::platform::load_server_config(config_file);
    if (!loaded) {
      std::cerr << "velora-server: " << loaded.error() << '\n';
      // Exit status 2 marks a configuration that could not be loaded, 1 a server that could not
      // start.
      return 2;
    }
    config = std::move(*loaded);
  }
  // Must come before start_server, which takes the served folder from the configuration.
  if (config.served.empty()) config.served = default_served(argv[0]);
  if (port) config.port = *port;

  auto running = velora::platform::start_server(config);
  if (!running) {
    std::cerr << "velora-server: " << running.error() << '\n';
    return 1;
  }
  std::signal(SIGINT, on_stop_signal);
  std::signal(SIGTERM, on_stop_signal);
  // endl flushes, so a process reading this through a pipe sees the address at once.
  std::cout << "serving " << config.served.string() << " at " << running->content->base() << std::endl;
  while (!g_stop_signal) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Leaving main destroys running: the content server goes first, then the leaderboards it uses.
  return 0;
}
