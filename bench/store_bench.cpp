// Store::save() with 1 and 50 pending writes, beside its floor measured in the
// same run: bare prepared SQLite upserts of the same 1 or 50 keys into a table
// of the store's shape, committed in one transaction, on the same kind of
// file (WAL, synchronous=NORMAL) in the same folder. The save figures include
// setting the pending values.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.hpp"

namespace {

// One folder for every file of the run, removed at exit.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velora-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& bench_folder() {
  static const BenchFolder folder;
  return folder.path();
}

std::string key_name(int index) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  return "key" + std::string(digits, end);
}

void StoreSave(benchmark::State& state) {
  const int writes = static_cast<int>(state.range(0));
  const auto file = bench_folder() / ("store-" + key_name(writes) + ".sqlite3");
  auto store = velora::platform::Store::open(file);
  if (!store->persistent()) {
    state.SkipWithError("the store could not open its file");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < writes; ++i) keys.push_back(key_name(i));
  int32_t value = 0;
  for (auto _ : state) {
    for (const std::string& key : keys) store->set_int(key, ++value);
    if (!store->save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(StoreSave)->Arg(1)->Arg(50);

sqlite3_stmt* prepare(sqlite3* connection, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
  return statement;
}

bool step(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}

void SqliteCommitFloor(benchmark::State& state) {
  const int writes = static_cast<int>(state.range(0));
  const auto file = bench_folder() / ("floor-" + key_name(writes) + ".sqlite3");
  sqlite3* connection = nullptr;
  sqlite3_open(file.c_str(), &connection);
  sqlite3_exec(connection,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* begin = prepare(connection, "BEGIN IMMEDIATE");
  sqlite3_stmt* upsert = prepare(connection,
                                 "INSERT INTO entries(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  sqlite3_stmt* commit = prepare(connection, "COMMIT");
  // A run skipped before its loop runs no iteration.
  if (!begin || !upsert || !commit) state.SkipWithError(sqlite3_errmsg(connection));
  std::vector<std::string> keys;
  for (int i = 0; i < writes; ++i) keys.push_back(key_name(i));
  int32_t value = 0;
  for (auto _ : state) {
    bool ok = step(begin);
    for (const std::string& key : keys) {
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, ++value);
      ok = ok && step(upsert);
    }
    if (!ok || !step(commit)) {
      state.SkipWithError(sqlite3_errmsg(connection));
      break;
    }
  }
  for (sqlite3_stmt* statement : {begin, upsert, commit}) sqlite3_finalize(statement);
  sqlite3_close(connection);
}
BENCHMARK(SqliteCommitFloor)->Arg(1)->Arg(50);

}  // namespace
