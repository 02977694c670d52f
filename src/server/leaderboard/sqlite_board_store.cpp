#include "server/leaderboard/sqlite_board_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "platform/util/sqlite_handle.hpp"
#include "server/leaderboard/connection_pool.hpp"

namespace velora::platform {
namespace {

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players("
    "  id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, tag INTEGER NOT NULL, UNIQUE(name, tag)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS bests("
    "  board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, PRIMARY KEY(board, player))"
    "  WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS bests_by_rank ON bests(board, score, player);"
    "CREATE TABLE IF NOT EXISTS rank_buckets("
    "  board TEXT NOT NULL, bucket INTEGER NOT NULL, players INTEGER NOT NULL, PRIMARY KEY(board, bucket))"
    "  WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS registrations("
    "  registration TEXT PRIMARY KEY NOT NULL, player TEXT NOT NULL) WITHOUT ROWID;";

// A rank is the number of entries above plus one. Counting them one by one
// costs a walk over the index as long as the rank, so the file also keeps how
// many players hold a score in each band of 1024 points: a rank is the sum
// over the bands above (a few thousand rows at most for the default
// ceilings) plus a count within the player's own band.
constexpr int kBucketBits = 10;
int64_t bucket_of(int64_t score) { return score >> kBucketBits; }

// Fills the bands from the scores when the file has scores but no bands (a
// file written before the bands existed, or loaded in bulk).
constexpr const char* kRebuildBuckets =
    "BEGIN IMMEDIATE;"
    "INSERT INTO rank_buckets(board, bucket, players) "
    "  SELECT board, score >> 10, count(*) FROM bests WHERE NOT EXISTS (SELECT 1 FROM rank_buckets LIMIT 1) "
    "  GROUP BY board, score >> 10;"
    "COMMIT;";
static_assert(kBucketBits == 10, "kRebuildBuckets shifts by the same bits");

// The order of a board, best first; a row value compares in this same order.
constexpr const char* kEntryColumns =
    "SELECT b.player, p.name, p.tag, b.score FROM bests b JOIN players p ON p.id = b.player ";

// A statement run with its bindings, reset afterwards whatever happens.
class Bound {
 public:
  explicit Bound(sqlite3_stmt* s) : s_(s) {}
  ~Bound() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Bound& text(int i, std::string_view v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return *this;
  }
  Bound& integer(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  int step() { return sqlite3_step(s_); }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

std::string column_text(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

struct Connection {
  SqliteConnection db;  // declared first: finalized statements go before it closes
  SqliteStatement insert_player, select_player, insert_registration, select_registered, upsert_best, select_best,
      move_bucket, sum_above, count_in_bucket, select_top, select_above, select_below, begin, commit, rollback;

  std::string failure(std::string_view what) const {
    return fmt::format("leaderboard store: cannot {}: {}", what, sqlite3_errmsg(db.get()));
  }
};

Result<std::unique_ptr<Connection>> connect(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto c = std::make_unique<Connection>();
  c->db.reset(raw);
  if (opened != SQLITE_OK) return Error{c->failure("open " + file.string())};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
          SQLITE_OK ||
      sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Error{c->failure("set up " + file.string())};
  }
  const std::string entries = kEntryColumns;
  const std::pair<SqliteStatement*, std::string> statements[] = {
      {&c->insert_player, "INSERT OR IGNORE INTO players(id, name, tag) VALUES(?1, ?2, ?3)"},
      {&c->select_player, "SELECT id, name, tag FROM players WHERE id = ?1"},
      {&c->insert_registration, "INSERT OR IGNORE INTO registrations(registration, player) VALUES(?1, ?2)"},
      {&c->select_registered,
       "SELECT p.id, p.name, p.tag FROM registrations r JOIN players p ON p.id = r.player WHERE r.registration = ?1"},
      {&c->upsert_best,
       "INSERT INTO bests(board, player, score) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score WHERE excluded.score > bests.score"},
      {&c->select_best, "SELECT score FROM bests WHERE board = ?1 AND player = ?2"},
      {&c->move_bucket,
       "INSERT INTO rank_buckets(board, bucket, players) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(board, bucket) DO UPDATE SET players = players + excluded.players"},
      {&c->sum_above, "SELECT coalesce(sum(players), 0) FROM rank_buckets WHERE board = ?1 AND bucket > ?2"},
      {&c->count_in_bucket,
       "SELECT count(*) FROM bests WHERE board = ?1 AND (score, player) > (?2, ?3) AND score <= ?4"},
      {&c->begin, "BEGIN IMMEDIATE"},
      {&c->commit, "COMMIT"},
      {&c->rollback, "ROLLBACK"},
      {&c->select_top, entries + "WHERE b.board = ?1 ORDER BY b.score DESC, b.player DESC LIMIT ?2"},
      {&c->select_above,
       entries + "WHERE b.board = ?1 AND (b.score, b.player) > (?2, ?3) ORDER BY b.score, b.player LIMIT ?4"},
      {&c->select_below,
       entries + "WHERE b.board = ?1 AND (b.score, b.player) < (?2, ?3) ORDER BY b.score DESC, b.player DESC LIMIT ?4"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(raw, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
      return Error{c->failure("prepare a query")};
    }
    statement->reset(prepared);
  }
  return c;
}

BoardEntry read_entry(sqlite3_stmt* s, int64_t rank) {
  return {rank, column_text(s, 0), column_text(s, 1), sqlite3_column_int(s, 2), sqlite3_column_int64(s, 3)};
}

class SqliteBoardStore final : public BoardStore {
 public:
  SqliteBoardStore(std::filesystem::path file, size_t connections)
      : pool_([file] { return connect(file); }, connections) {}

  Result<bool> add_player(const LeaderboardPlayer& p, std::string_view registration) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    Connection& k = **c;
    std::lock_guard writing(write_mutex_);
    if (Bound(k.begin.get()).step() != SQLITE_DONE) return Error{k.failure("begin a registration")};
    Result<bool> added = add_in_transaction(k, p, registration);
    if (added && *added) {
      if (Bound(k.commit.get()).step() == SQLITE_DONE) return true;
      added = Error{k.failure("commit a registration")};
    }
    Bound(k.rollback.get()).step();
    return added;
  }

  Result<std::optional<LeaderboardPlayer>> player(std::string_view id) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    return player_in((*c)->select_player, **c, id);
  }

  Result<std::optional<LeaderboardPlayer>> registered(std::string_view registration) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    return player_in((*c)->select_registered, **c, registration);
  }

  Result<SubmitOutcome> submit(std::string_view board, std::string_view player, int64_t score) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    Connection& k = **c;
    std::lock_guard writing(write_mutex_);
    if (Bound(k.begin.get()).step() != SQLITE_DONE) return Error{k.failure("begin a submission")};
    Result<SubmitOutcome> outcome = submit_in_transaction(k, board, player, score);
    if (!outcome || Bound(k.commit.get()).step() != SQLITE_DONE) {
      const std::string why = outcome ? k.failure("commit a submission") : outcome.error();
      Bound(k.rollback.get()).step();
      return Error{why};
    }
    return outcome;
  }

  Result<std::vector<BoardEntry>> top(std::string_view board, int count) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    Bound s((*c)->select_top.get());
    s.text(1, board).integer(2, count);
    std::vector<BoardEntry> entries;
    int code;
    while ((code = s.step()) == SQLITE_ROW) entries.push_back(read_entry(s.get(), entries.size() + 1));
    if (code != SQLITE_DONE) return Error{(*c)->failure("read a board")};
    return entries;
  }

  Result<std::vector<BoardEntry>> around(std::string_view board, std::string_view player, int reach) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    Connection& k = **c;
    // One read transaction, so that the rank and the neighbours agree.
    if (sqlite3_exec(k.db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return Error{k.failure("begin")};
    auto result = around_in_transaction(k, board, player, reach);
    sqlite3_exec(k.db.get(), "COMMIT", nullptr, nullptr, nullptr);
    return result;
  }

  Result<std::map<std::string, int64_t>> bests(std::string_view player,
                                               const std::vector<std::string>& boards) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    std::map<std::string, int64_t> found;
    for (const std::string& board : boards) {
      Bound s((*c)->select_best.get());
      s.text(1, board).text(2, player);
      const int code = s.step();
      if (code == SQLITE_ROW) found[board] = sqlite3_column_int64(s.get(), 0);
      else if (code != SQLITE_DONE) return Error{(*c)->failure("read a best")};
    }
    return found;
  }

 private:
  Result<std::vector<BoardEntry>> around_in_transaction(Connection& k, std::string_view board, std::string_view player,
                                                        int reach) {
    int64_t score = 0;
    {
      Bound s(k.select_best.get());
      s.text(1, board).text(2, player);
      const int code = s.step();
      if (code == SQLITE_DONE) return std::vector<BoardEntry>();
      if (code != SQLITE_ROW) return Error{k.failure("read a best")};
      score = sqlite3_column_int64(s.get(), 0);
    }
    int64_t rank = 1;
    {
      Bound s(k.sum_above.get());
      s.text(1, board).integer(2, bucket_of(score));
      if (s.step() != SQLITE_ROW) return Error{k.failure("count a rank")};
      rank += sqlite3_column_int64(s.get(), 0);
    }
    {
      Bound s(k.count_in_bucket.get());
      s.text(1, board).integer(2, score).text(3, player).integer(4, ((bucket_of(score) + 1) << kBucketBits) - 1);
      if (s.step() != SQLITE_ROW) return Error{k.failure("count a rank")};
      rank += sqlite3_column_int64(s.get(), 0);
    }
    std::vector<BoardEntry> entries;
    {
      Bound s(k.select_above.get());
      s.text(1, board).integer(2, score).text(3, player).integer(4, reach);
      int code;
      while ((code = s.step()) == SQLITE_ROW) entries.push_back(read_entry(s.get(), 0));
      if (code != SQLITE_DONE) return Error{k.failure("read a board")};
      std::reverse(entries.begin(), entries.end());
      for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = rank - static_cast<int64_t>(entries.size() - i);
    }
    // The player's own row, through the same join, so its name comes along.
    {
      Bound s(k.select_below.get());
      s.text(1, board).integer(2, score).text(3, player).integer(4, reach);
      const size_t own = entries.size();
      Result<std::optional<LeaderboardPlayer>> me = player_in(k.select_player, k, player);
      if (!me) return Error{me.error()};
      entries.push_back({rank, std::string(player), *me ? (*me)->name : "", *me ? (*me)->tag : 0, score});
      int code;
      while ((code = s.step()) == SQLITE_ROW) {
        entries.push_back(read_entry(s.get(), rank + static_cast<int64_t>(entries.size() - own)));
      }
      if (code != SQLITE_DONE) return Error{k.failure("read a board")};
    }
    return entries;
  }

  static Result<SubmitOutcome> submit_in_transaction(Connection& k, std::string_view board, std::string_view player,
                                                     int64_t score) {
    std::optional<int64_t> old;
    {
      Bound s(k.select_best.get());
      s.text(1, board).text(2, player);
      const int code = s.step();
      if (code == SQLITE_ROW) old = sqlite3_column_int64(s.get(), 0);
      else if (code != SQLITE_DONE) return Error{k.failure("read a best")};
    }
    if (old && *old >= score) return SubmitOutcome{*old, false};
    {
      Bound s(k.upsert_best.get());
      s.text(1, board).text(2, player).integer(3, score);
      if (s.step() != SQLITE_DONE) return Error{k.failure("keep a score")};
    }
    auto move = [&](int64_t bucket, int delta) {
      Bound s(k.move_bucket.get());
      s.text(1, board).integer(2, bucket).integer(3, delta);
      return s.step() == SQLITE_DONE;
    };
    if ((old && !move(bucket_of(*old), -1)) || !move(bucket_of(score), +1)) return Error{k.failure("count a rank")};
    return SubmitOutcome{score, true};
  }

  // A taken id, name#tag or registration is a constraint the statements
  // ignore: no row added, and the caller rolls back.
  static Result<bool> add_in_transaction(Connection& k, const LeaderboardPlayer& p, std::string_view registration) {
    {
      Bound s(k.insert_player.get());
      s.text(1, p.id).text(2, p.name).integer(3, p.tag);
      if (s.step() != SQLITE_DONE) return Error{k.failure("add a player")};
      if (sqlite3_changes(k.db.get()) != 1) return false;
    }
    if (registration.empty()) return true;
    Bound s(k.insert_registration.get());
    s.text(1, registration).text(2, p.id);
    if (s.step() != SQLITE_DONE) return Error{k.failure("keep a registration")};
    return sqlite3_changes(k.db.get()) == 1;
  }

  // `query` selects id, name and tag by its one parameter.
  static Result<std::optional<LeaderboardPlayer>> player_in(SqliteStatement& query, Connection& k,
                                                            std::string_view key) {
    Bound s(query.get());
    s.text(1, key);
    const int code = s.step();
    if (code == SQLITE_DONE) return std::optional<LeaderboardPlayer>();
    if (code != SQLITE_ROW) return Error{k.failure("read a player")};
    return std::optional<LeaderboardPlayer>(
        LeaderboardPlayer{column_text(s.get(), 0), column_text(s.get(), 1), sqlite3_column_int(s.get(), 2)});
  }

  ConnectionPool<Connection> pool_;
  std::mutex write_mutex_;
};

}  // namespace

Result<std::unique_ptr<BoardStore>> open_sqlite_board_store(const std::filesystem::path& file, size_t connections) {
  // The first connection creates the file and its tables, and shows the file is usable.
  auto first = connect(file);
  if (!first) return Error{first.error()};
  if (sqlite3_exec((*first)->db.get(), kRebuildBuckets, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Error{(*first)->failure("count the ranks")};
  }
  return std::unique_ptr<BoardStore>(new SqliteBoardStore(file, connections));
}

}  // namespace velora::platform
