/*
 * Stores scores in SQLite and reads back a board's best and latest ones. open_at() does the whole
 * set-up, from checking the database to preparing the statements, and hands out an object only
 * when all of it worked. Its corrupt flag tells open() whether to move the file aside and start
 * again. add() changes history and best in one transaction. The prepared statements are reused by
 * later calls, so each use ends with a reset and cleared bindings: run() does this for writes,
 * best() and recent() for themselves.
 */
#include "platform/services/leaderboards_db.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/store/corrupt_file.hpp"

namespace velora::platform {
namespace {

// How long a statement waits for a lock held by another connection before it fails as busy.
constexpr int kBusyTimeoutMs = 500;

// SQLite gives a new row one more than the largest id present. Trimming keeps the newest rows, so
// ids go on rising and their order is the order of reporting.
constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS scores("
    "  id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, id);"
    "CREATE TABLE IF NOT EXISTS best("
    "  board TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);";

// Fractions of a second are dropped, so a stored time comes back in whole seconds.
int64_t to_seconds(WallTime t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
WallTime from_seconds(int64_t s) { return WallTime(std::chrono::seconds(s)); }

bool is_corruption(int code) {
  // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call. The
  // length is passed because a view need not end in a zero byte.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Expects the columns in the order score, at; both SELECT statements must keep it.
LeaderboardScore read_score(sqlite3_stmt* row) {
  return {sqlite3_column_int64(row, 0), from_seconds(sqlite3_column_int64(row, 1))};
}

}  // namespace

Result<std::unique_ptr<LeaderboardsDb>> LeaderboardsDb::open(const std::filesystem::path& file) {
  bool corrupt = false;
  auto opened = open_at(file.c_str(), &corrupt);
  // Only corruption leads to a fresh start. A file that is locked or read-only may hold good
  // scores, so it stays where it is and the caller gets the error.
  if (opened || !corrupt) return opened;
  Result<std::filesystem::path> moved = move_corrupt_file_aside(file);
  if (!moved) return Error{opened.error() + "; " + moved.error()};
  spdlog::error("leaderboards: {} is corrupt ({}); moved it to {} and started afresh", file.string(), opened.error(),
                moved->string());
  return open_at(file.c_str(), &corrupt);
}

Result<std::unique_ptr<LeaderboardsDb>> LeaderboardsDb::in_memory() {
  bool corrupt = false;
  return open_at(":memory:", &corrupt);
}

Result<std::unique_ptr<LeaderboardsDb>> LeaderboardsDb::open_at(const char* location, bool* corrupt) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(location, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owned before the result is checked, because a failed open usually still yields a handle that
  // has to be closed.
  SqliteConnection connection(raw);
  auto fail = [&](int code, std::string_view what) -> Result<std::unique_ptr<LeaderboardsDb>> {
    *corrupt = is_corruption(code);
    return Error{fmt::format("{}: {}", what, raw ? sqlite3_errmsg(raw) : "out of memory")};
  };
  if (opened != SQLITE_OK) return fail(opened, "cannot open");
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  bool sound = true;
  // Opening does not yet read the file, so one that is no database is first noticed here. The
  // check yields the single row "ok" for a sound file and descriptions of the problems otherwise.
  int code = sqlite3_exec(
      raw, "PRAGMA quick_check",
      [](void* ok, int, char** values, char**) {
        if (!values[0] || std::string_view(values[0]) != "ok") *static_cast<bool*>(ok) = false;
        return 0;
      },
      &sound, nullptr);
  if (code != SQLITE_OK) return fail(code, "cannot check");
  if (!sound) {
    *corrupt = true;
    return Error{"the integrity check failed"};
  }
  // SQLite can fall back to read-only access when writing is not permitted. The corrupt flag stays
  // false, so the file is not moved.
  if (sqlite3_db_readonly(raw, "main") == 1) return Error{"the file is read-only"};
  // A file that holds nothing yet gets its tables without waiting for the
  // disk (six syncs on the first start): a power loss then can cost only the
  // empty tables, which the next start makes again. Scores are kept as
  // durable as ever, by the write-ahead log's checkpoints.
  int pages = -1;
  code = sqlite3_exec(
      raw, "PRAGMA page_count",
      [](void* count, int, char** values, char**) {
        *static_cast<int*>(count) = values[0] ? std::atoi(values[0]) : -1;
        return 0;
      },
      &pages, nullptr);
  if (code != SQLITE_OK) return fail(code, "cannot count its pages");
  if (pages == 0) sqlite3_exec(raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  // In memory the journal stays "memory"; on disk it becomes a write-ahead log.
  code = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code, "cannot set the journal");
  code = sqlite3_exec(raw, kCreateTables, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code, "cannot create the tables");
  // Sent for old files too, as this setting belongs to the connection and is not stored in the
  // file.
  code = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code, "cannot set the journal");

  std::unique_ptr<LeaderboardsDb> db(new LeaderboardsDb(std::move(connection)));
  // raise_best_ inserts a board's first score. After that, with a best of 300, a score of 250 or
  // another 300 changes nothing, while 410 replaces both score and time.
  const std::pair<SqliteStatement*, const char*> statements[] = {
      {&db->begin_, "BEGIN IMMEDIATE"},
      {&db->commit_, "COMMIT"},
      {&db->rollback_, "ROLLBACK"},
      {&db->insert_score_, "INSERT INTO scores(board, score, at) VALUES(?1, ?2, ?3)"},
      {&db->raise_best_,
       "INSERT INTO best(board, score, at) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(board) DO UPDATE SET score = excluded.score, at = excluded.at "
       "WHERE excluded.score > best.score"},
      {&db->trim_history_,
       "DELETE FROM scores WHERE board = ?1 AND id NOT IN "
       "(SELECT id FROM scores WHERE board = ?1 ORDER BY id DESC LIMIT ?2)"},
      {&db->select_best_, "SELECT score, at FROM best WHERE board = ?1"},
      {&db->select_recent_, "SELECT score, at FROM scores WHERE board = ?1 ORDER BY id DESC LIMIT ?2"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    code = sqlite3_prepare_v2(raw, sql, -1, &prepared, nullptr);
    statement->reset(prepared);
    if (code != SQLITE_OK) {
      // Tables of the same name but another shape: not a file of ours.
      *corrupt = true;
      return Error{fmt::format("unexpected tables: {}", sqlite3_errmsg(raw))};
    }
  }
  return db;
}

Status LeaderboardsDb::run(sqlite3_stmt* statement, const char* what) {
  // The step's code is kept so that the statement can be reset on failure too. Anything but
  // SQLITE_DONE counts as an error, so a statement that returns rows cannot go through here.
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (code == SQLITE_DONE) return Status::success();
  return Error{fmt::format("cannot {}: {}", what, sqlite3_errmsg(connection_.get()))};
}

Status LeaderboardsDb::add(std::string_view board, int64_t score, WallTime at) {
  // BEGIN IMMEDIATE takes the write lock now, so any wait for another writer comes before the
  // first change.
  if (Status s = run(begin_.get(), "begin a transaction"); !s) return s;
  auto bind_entry = [&](sqlite3_stmt* st) {
    bind_text(st, 1, board);
    sqlite3_bind_int64(st, 2, score);
    sqlite3_bind_int64(st, 3, to_seconds(at));
  };
  bind_entry(insert_score_.get());
  Status s = run(insert_score_.get(), "add a score");
  if (s) {
    bind_entry(raise_best_.get());
    s = run(raise_best_.get(), "keep the best");
  }
  if (s) {
    // With kHistoryKept at 100, a board's 101st score removes its oldest.
    bind_text(trim_history_.get(), 1, board);
    sqlite3_bind_int(trim_history_.get(), 2, kHistoryKept);
    s = run(trim_history_.get(), "trim the history");
  }
  if (s) s = run(commit_.get(), "commit");
  // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is then on
  // again and a ROLLBACK would fail. The status returned is still that of the first failure.
  if (!s && !sqlite3_get_autocommit(connection_.get())) run(rollback_.get(), "roll back");
  return s;
}

std::optional<LeaderboardScore> LeaderboardsDb::best(std::string_view board) const {
  sqlite3_stmt* st = select_best_.get();
  bind_text(st, 1, board);
  std::optional<LeaderboardScore> found;
  // The row is copied before the reset, which ends it; without the reset the statement would keep
  // its read transaction open.
  if (sqlite3_step(st) == SQLITE_ROW) found = read_score(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return found;
}

std::vector<LeaderboardScore> LeaderboardsDb::recent(std::string_view board, int limit) const {
  sqlite3_stmt* st = select_recent_.get();
  bind_text(st, 1, board);
  sqlite3_bind_int(st, 2, limit);
  std::vector<LeaderboardScore> scores;
  while (sqlite3_step(st) == SQLITE_ROW) scores.push_back(read_score(st));
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return scores;
}

}  // namespace velora::platform
