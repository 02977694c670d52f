// A real leaderboard service on a content server at port 0, for the tests of
// the game's side of the shared leaderboards (the client's offline queue, the
// hub's overlays): it can be taken down and brought back on its port.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/content_server.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"
#include "server/server_config.hpp"
#include "support/harness.hpp"

namespace velora::platform {

struct LiveLeaderboards {
  std::filesystem::path folder;
  std::shared_ptr<BoardStore> store;
  std::unique_ptr<LeaderboardService> service;
  std::unique_ptr<ContentServer> server;
  int port = 0;

  LiveLeaderboards() {
    std::string pattern = ::testing::TempDir() + "velora-lbclient-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    folder = pattern;
    std::filesystem::create_directories(folder / "served");
    store = std::move(*open_sqlite_board_store(folder / "boards.sqlite3"));
    service = std::make_unique<LeaderboardService>(LeaderboardServiceDef{
        .store = store,
        .server_key = "client-test-key-0123456789",
        .ceilings = *load_ceilings(VELORA_TEST_BIN_DIR "/content/served/" + std::string(kCeilingsFile))});
    up();
  }
  ~LiveLeaderboards() {
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void up() {
    ContentServerDef def;
    def.root = folder / "served";
    def.port = port;
    def.apis.push_back(service->route());
    auto started = ContentServer::start(def);
    ASSERT_TRUE(started) << started.error();
    server = std::move(*started);
    port = server->port();
  }
  void down() { server.reset(); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Every player the service has registered, read from its file.
  int players() const {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2((folder / "boards.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_exec(
          db, "SELECT count(*) FROM players",
          [](void* out, int, char** row, char**) {
            *static_cast<int*>(out) = std::atoi(row[0]);
            return 0;
          },
          &count, nullptr);
    }
    sqlite3_close(db);
    return count;
  }
  // Another fan with a best on `board`, straight through the store.
  void other_fan(const std::string& id, const std::string& name, const std::string& board, int64_t score) {
    ASSERT_TRUE(store->add_player({id, name, 1}).value_or(false));
    ASSERT_TRUE(store->submit(board, id, score));
  }
};

// Steps game time in small slices, giving the network real time between
// them, until `done` holds or ~10 s of real time have passed.
template <class Done>
bool pump_until(Harness& h, Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    h.step_seconds(0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace velora::platform
