// A damaged progress file, as the real binary meets it at start: the player
// is told in an alert what happened, what was kept and where the old file
// is, and the game plays on with the flowers that could still be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/child_process.hpp"
#include "../support/fresh_folder.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;

using testing_support::fresh_folder;

// A store of several pages whose first rows are the flowers, then a page in
// the middle zeroed, as a failing disk leaves it.
void write_damaged_store(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
               "INSERT INTO entries VALUES ('CashSave', 4321);"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
               "INSERT INTO entries SELECT 'Filler' || i, printf('%.200c', 'x') FROM n",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(6 * 4096);
  bytes.write(std::string(4096, '\0').data(), 4096);
}

TEST(StoreRecovery, ThePlayerIsToldWhatWasKeptAndWhereTheDamagedFileIs) {
  const fs::path data = fresh_folder("velora-store-recovery");
  write_damaged_store(data / "store.sqlite3");
  std::ofstream(data / "check.vscript") << "frames 2\n"
                                           "expect-active Alert\n"
                                           "text Alert/Title\n"
                                           "text Alert/Message\n"
                                           "tap Alert/OK\n"
                                           "frames 2\n"
                                           "expect-store CashSave 4321\n"
                                           "quit\n";
  testing_support::Child child(
      {"--headless", "--data-dir", data.string(), "--script", (data / "check.vscript").string()});
  std::string out;
  while (auto line = child.read_line()) out += *line + "\n";
  EXPECT_EQ(child.wait_exit(), 0) << out;
  EXPECT_NE(out.find("text Alert/Title: Your progress file was damaged"), std::string::npos) << out;
  EXPECT_NE(out.find("saved values) and plays on"), std::string::npos) << "it says what was kept: " << out;
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(data)) {
    if (e.path().filename().string().starts_with("store.sqlite3.corrupt-") &&
        e.path().filename().string().find('-', 22) == std::string::npos) {
      aside.push_back(e.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept aside";
  EXPECT_NE(out.find(aside[0].string()), std::string::npos) << "the alert names it: " << out;
}

}  // namespace
}  // namespace velora
