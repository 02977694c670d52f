// velora-server: the content server and the shared leaderboards without the
// game. Serves a folder and the leaderboard API until SIGINT or SIGTERM.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/content_server.hpp"
#include "server/leaderboard/open_leaderboard_service.hpp"

namespace {
std::atomic<bool> g_stop_signal{false};

void on_stop_signal(int) { g_stop_signal = true; }
}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace velora::platform;

  std::string served = (fs::path(argv[0]).parent_path() / "content" / "served").string();
  std::string state = ".";
  std::string store;
  ContentServerDef def;
  def.port = 47800;
  CLI::App cli{"The Velora content server and shared leaderboards, without the game"};
  cli.set_version_flag("--version", std::string("velora-server ") + VELORA_VERSION);
  cli.add_option("--served", served, "The folder to serve")->check(CLI::ExistingDirectory);
  cli.add_option("--host", def.host, "Address to listen on")->capture_default_str();
  cli.add_option("--port", def.port, "Port to listen on; 0 lets the system pick one")->capture_default_str();
  cli.add_option("--state-dir", state, "Folder of the key file and the SQLite leaderboard store");
  cli.add_option("--leaderboard-store", store,
                 "redis://HOST:PORT, or a SQLite file (default: shared-leaderboards.sqlite3 in the state folder)");
  CLI11_PARSE(cli, argc, argv);

  auto leaderboards = open_leaderboard_service(LeaderboardSetup{}, store, state);
  if (!leaderboards) {
    std::cerr << "cannot serve the leaderboards: " << leaderboards.error() << '\n';
    return 1;
  }
  def.root = served;
  def.apis.push_back((*leaderboards)->route());
  auto started = ContentServer::start(def);
  if (!started) {
    std::cerr << "cannot serve: " << started.error() << '\n';
    return 1;
  }
  std::signal(SIGINT, on_stop_signal);
  std::signal(SIGTERM, on_stop_signal);
  std::cout << "serving " << served << " at " << (*started)->base() << std::endl;
  while (!g_stop_signal) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
