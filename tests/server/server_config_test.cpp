/*
 * Feeds JSON text straight to parse_server_config, with a folder given as a plain string, and
 * checks the typed fields that come back. Only the ceilings test writes to disk, because
 * load_ceilings takes a file path. Both functions return a result that tests false on failure and
 * then carries its message in error(). The tests cover a config with its keys set, an empty one, a
 * table of rejected inputs, and the ceilings file.
 */
#include "server/server_config.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

TEST(ServerConfig, EveryKeyIsReadAndRelativePathsAreTheFilesOwn) {
  const auto c = parse_server_config(R"({
      "host": "0.0.0.0", "port": 8080, "threads": 4,
      "served": "served", "state_dir": "/var/lib/velora-server",
      "leaderboard_store": "sqlite:boards.sqlite3", "key_file": "secret.key",
      "ceilings": "/usr/share/ceilings.json", "trusted_proxies": ["127.0.0.1", "10.0.0.0/8"],
      "limits": {"max_connections": 2000, "max_connections_per_address": 20, "head_deadline": 2.5,
                 "idle_timeout": 30, "submissions_per_player": 5, "submissions_per_address": 500,
                 "registrations_per_address": 7, "top_cache": 0.25}})",
                                     "/etc/velora-server");
  // Asserted, not expected: the lines below dereference c, so a failed parse has to end the test
  // here with its message.
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->host, "0.0.0.0");
  EXPECT_EQ(c->port, 8080);
  EXPECT_EQ(c->threads, 4);
  EXPECT_EQ(c->served, "/etc/velora-server/served");
  EXPECT_EQ(c->state_dir, "/var/lib/velora-server") << "an absolute path stays as it is";
  // The scheme stays in front and only the path after it is resolved: "sqlite:" + "boards.sqlite3"
  // under "/etc/velora-server".
  EXPECT_EQ(c->leaderboard_store, "sqlite:/etc/velora-server/boards.sqlite3");
  EXPECT_EQ(c->key_file_or_default(), "/etc/velora-server/secret.key");
  EXPECT_EQ(c->ceilings_or_default(), "/usr/share/ceilings.json");
  EXPECT_EQ(c->trusted_proxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.0/8"}));
  EXPECT_EQ(c->limits.max_connections, 2000);
  EXPECT_EQ(c->limits.max_connections_per_address, 20);
  EXPECT_EQ(c->limits.head_deadline, 2.5);
  EXPECT_EQ(c->limits.idle_timeout, 30);
  EXPECT_EQ(c->leaderboard.per_player, 5);
  EXPECT_EQ(c->leaderboard.per_address, 500);
  EXPECT_EQ(c->leaderboard.registrations, 7);
  // The key is in seconds and the field in milliseconds, so 0.25 becomes 250. Both 0.25 and 2.5
  // are exact in binary, which lets the checks compare without a tolerance.
  EXPECT_EQ(c->leaderboard.top_cache, std::chrono::milliseconds(250));
}

TEST(ServerConfig, AnEmptyFileGivesTheDefaults) {
  const auto c = parse_server_config("{}", "/srv");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->host, "127.0.0.1") << "nothing beyond this machine unless asked";
  EXPECT_EQ(c->port, 47800);
  EXPECT_TRUE(c->trusted_proxies.empty()) << "no proxy is trusted unless listed";
  // With neither state_dir nor key_file given, the key's path is built on the folder passed as the
  // second argument, "/srv".
  EXPECT_EQ(c->key_file_or_default(), "/srv/leaderboard-server.key") << "the state folder is the file's own";
  // Compared with a default-constructed struct and not a literal, so a changed default limit needs
  // no edit here, while the host and port above are pinned by value.
  EXPECT_EQ(c->limits.max_connections_per_address, ServerLimits{}.max_connections_per_address);
  EXPECT_EQ(c->leaderboard.per_player, LeaderboardLimits{}.per_player);
}

// The rows cover misspelt keys, wrong types, values out of range, and text that is no JSON object.
// A nested key is reported with its parent, as in "limits.top_cache". One row breaks a rule
// between two keys: 10 connections in total and 50 per address are each plausible, but one address
// may not be allowed more than the whole server. Port 70000 fails because a port has 16 bits and
// ends at 65535.
TEST(ServerConfig, AFaultIsAnErrorThatNamesItsKey) {
  struct Case {
    const char* text;
    const char* named;  // a part of the error
  };
  const Case cases[] = {
      {R"({"prot": 80})", "prot"},
      {R"({"limits": {"max_conections": 5}})", "limits.max_conections"},
      {R"({"port": "eighty"})", "port"},
      {R"({"port": 70000})", "port"},
      {R"({"threads": 0})", "threads"},
      // A limit that would stop the server serving anyone.
      {R"({"limits": {"max_connections": 0}})", "limits.max_connections"},
      {R"({"limits": {"max_connections": 10, "max_connections_per_address": 50}})",
       "limits.max_connections_per_address"},
      {R"({"limits": {"head_deadline": 0}})", "limits.head_deadline"},
      {R"({"limits": {"idle_timeout": 0}})", "limits.idle_timeout"},
      {R"({"limits": {"submissions_per_player": 0}})", "limits.submissions_per_player"},
      {R"({"limits": 5})", "limits"},
      {R"({"limits": {"top_cache": 2}})", "limits.top_cache"},
      {R"({"leaderboard_store": "mysql://db"})", "leaderboard_store"},
      {R"({"leaderboard_store": "sqlite:"})", "leaderboard_store"},
      {R"({"trusted_proxies": "127.0.0.1"})", "trusted_proxies"},
      {"[1, 2]", "not a JSON object"},
      {"{not json", "not JSON"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_server_config(c.text, "/srv");
    // An accepted bad text ends the whole test, since there is no error to read; a wrong message
    // only marks its row as failed and the loop goes on.
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().find(c.named), std::string::npos) << c.text << " → " << parsed.error();
  }
}

TEST(ServerConfig, CeilingsAreAnObjectOfWholeNumbers) {
  // The process id keeps test processes that run at the same time from writing to the same file.
  const fs::path file = fs::temp_directory_path() / ("velora-ceilings-" + std::to_string(getpid()) + ".json");
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c :
       {Case{R"({"Leaderboard0": 100, "Duel": 0})", true}, Case{R"({"Leaderboard0": -1})", false},
        Case{R"({"Leaderboard0": 1.5})", false}, Case{R"({"Leaderboard0": "100"})", false}, Case{"[100]", false}}) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_ceilings reads it. Opening it also truncates, so nothing of the previous
    // case remains.
    std::ofstream(file) << c.text;
    const auto ceilings = load_ceilings(file);
    EXPECT_EQ(ceilings.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ceilings->at("Leaderboard0"), 100);
    }
  }
  // Cleans up and also sets the stage for the last check, which needs the same path with no file
  // behind it.
  fs::remove(file);
  const auto missing = load_ceilings(file);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("content generator"), std::string::npos) << "says where the file comes from";
}

}  // namespace
}  // namespace velora::platform
