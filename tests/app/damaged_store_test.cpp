// A store file damaged from outside (edited by hand, by another tool, or by a
// bug of an earlier version) never stops the game: each row seeds a real
// store file, runs the real binary on it with a script, and checks what the
// script prints and what the file holds afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/child_process.hpp"
#include "platform/store/store.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;

// typeof(value) and value of a key in the store file, as SQLite has them.
std::string stored_as(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out = "(absent)";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM entries WHERE key = ?1", -1, &row, nullptr);
    sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(row) == SQLITE_ROW) {
      out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) + " " +
            reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    }
    sqlite3_finalize(row);
  }
  sqlite3_close(db);
  return out;
}

TEST(DamagedStore, EveryDamageReadsAsItsSoundMeaning) {
  struct Case {
    const char* what;
    std::function<void(platform::Store&)> seed;
    std::vector<std::string> args;  // the scene and such
    std::string script;             // after "frames 3"
    std::string printed;            // the line the script must print
    std::string key;                // checked in the file afterwards…
    std::string in_file;            // …as "type value"
  };
  auto unlocked_hub = [](platform::Store& s) {
    s.set_int("PolicyAccept", 1000);
    s.set_int("AllGameUnlocked", 1);
  };
  const Case cases[] = {
      {"an opening counter at its top stays there",
       [&](platform::Store& s) {
         unlocked_hub(s);
         s.set_int("OpenCount", 2147483647);
       },
       {"--scene", "Home"},
       "store OpenCount\n",
       "store OpenCount: 2147483647",
       "OpenCount",
       "integer 2147483647"},
      {"flowers near the top saturate",
       [](platform::Store& s) { s.set_int("CashSave", 2147483640); },
       {"--scene", "GM10"},
       "tap ClickCollectFree\nstore CashSave\n",
       "store CashSave: 2147483647",
       "CashSave",
       "integer 2147483647"},
      {"flowers written as decimal text are the player's flowers",
       [](platform::Store& s) { s.set_string("CashSave", "500"); },
       {"--scene", "GM10"},
       "store CashSave\n",
       "store CashSave: 500",
       "CashSave",
       "integer 500"},
      {"an unreadable moment of the last lost life starts a fresh period",
       [](platform::Store& s) {
         s.set_int("KeyLivesLeft", 3);
         s.set_string("KeyLastTimeLostLife", "not a moment");
       },
       {"--scene", "GM10"},
       "clock 91\nframes 3\nstore KeyLivesLeft\n",
       "store KeyLivesLeft: 4",
       "KeyLivesLeft",
       "integer 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::path(::testing::TempDir()) / ("velora-damaged-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      auto store = platform::Store::open(dir / "store.sqlite3");
      c.seed(*store);
      ASSERT_TRUE(store->save().ok());
    }
    std::ofstream(dir / "s.vscript") << "frames 3\n" << c.script << "quit\n";
    std::vector<std::string> args = {"--headless",
                                     "--data-dir",
                                     dir.string(),
                                     "--now",
                                     "2024-03-05T12:00:00",
                                     "--script",
                                     (dir / "s.vscript").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing_support::Child child(args);
    bool printed = false;
    std::string lines;
    while (auto line = child.read_line()) {
      printed |= *line == c.printed;
      lines += *line + "\n";
    }
    EXPECT_EQ(child.wait_exit(), 0);
    EXPECT_TRUE(printed) << "expected \"" << c.printed << "\" in:\n" << lines;
    EXPECT_EQ(stored_as(dir / "store.sqlite3", c.key), c.in_file);
    fs::remove_all(dir);
  }
}

// The player's progress in a file no one can write (its -wal is blocked, which
// stops root too): the game shows that progress, and says at once, in one
// alert, that it cannot be saved.
TEST(DamagedStore, AStoreThatCannotBeWrittenIsReadAndTheAlertSaysSo) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("velora-unwritable-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "store.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                         "INSERT INTO entries VALUES ('PolicyAccept', 1000), ('AllGameUnlocked', 1), "
                         "('CashSave', 500)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  fs::create_directory(dir / "store.sqlite3-wal");
  std::ofstream(dir / "s.vscript") << "frames 3\ntext Alert/Title\nstore CashSave\nstore AllGameUnlocked\n"
                                      "tap Alert/OK\nframes 3\nquit\n";
  testing_support::Child child({"--headless", "--data-dir", dir.string(), "--now", "2024-03-05T12:00:00", "--script",
                                (dir / "s.vscript").string()});
  std::string lines;
  while (auto line = child.read_line()) lines += *line + "\n";
  child.wait_exit();
  EXPECT_NE(lines.find("text Alert/Title: Progress cannot be saved\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("store CashSave: 500\n"), std::string::npos) << "the progress is read: " << lines;
  EXPECT_NE(lines.find("store AllGameUnlocked: 1\n"), std::string::npos) << lines;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velora
