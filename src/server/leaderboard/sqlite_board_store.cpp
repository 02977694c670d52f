#include "server/leaderboard/sqlite_board_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    "CREATE TABLE IF NOT EXISTS rank_bands("
    "  board TEXT NOT NULL, lo_score INTEGER NOT NULL, lo_player TEXT NOT NULL, players INTEGER NOT NULL,"
    "  PRIMARY KEY(board, lo_score, lo_player)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS registrations("
    "  registration TEXT PRIMARY KEY NOT NULL, player TEXT NOT NULL) WITHOUT ROWID;"
    // Fixed-width score bands of an earlier layout; the population bands replace them.
    "DROP TABLE IF EXISTS rank_buckets;";

// A rank is the number of entries above plus one. Counting them one by one
// costs a walk over the index as long as the rank, so the file also cuts each
// board, in its (score, player) order, into bands of about kBandPlayers
// entries and keeps how many each holds. A band starts at its low key and
// runs up to the next band's; every board has a floor band that starts below
// every key. A rank is the sum over the bands above the player's band plus a
// count within it, so neither walk is longer than a band or the band table,
// however the scores are spread: one score for everybody cuts into bands by
// player id as well as a million distinct scores do.
constexpr int64_t kBandPlayers = 1024;
constexpr int64_t kFloorScore = std::numeric_limits<int64_t>::min();
constexpr std::string_view kFloorPlayer = "";

// The write-ahead log is copied back into the file by a connection of its
// own, off the request threads, once it holds this many pages; requests never
// checkpoint (so never fsync) inside their transaction.
constexpr int kCheckpointPages = 1000;
constexpr auto kCheckpointPause = std::chrono::milliseconds(250);
constexpr const char* kConnectionPragmas =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304;";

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

// A place in a board's order: its entries sort by (score, player).
struct Key {
  int64_t score = 0;
  std::string player;
  bool is_floor() const { return score == kFloorScore && player == kFloorPlayer; }
};

struct Band {
  Key low;
  int64_t players = 0;
};

struct Connection {
  SqliteConnection db;  // declared first: finalized statements go before it closes
  SqliteStatement insert_player, select_player, insert_registration, select_registered, upsert_best, select_best,
      select_standing, band_at, band_after, sum_after, count_between, count_to_end, nth_from, add_to_band, insert_band,
      delete_band, select_top, select_above, select_below, begin, commit, rollback, savepoint, release, undo;

  std::string failure(std::string_view what) const {
    return fmt::format("leaderboard store: cannot {}: {}", what, sqlite3_errmsg(db.get()));
  }
};

// Tells the checkpointer when a commit has grown the log past its size.
using LogGrown = std::function<void()>;

int on_log_written(void* grown, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) (*static_cast<LogGrown*>(grown))();
  return SQLITE_OK;
}

Result<SqliteConnection> open_connection(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // No mutex of SQLite's own: a connection is used by one thread at a time
  // (leased from the pool, or the checkpointer's).
  const int opened = sqlite3_open_v2(file.c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteConnection db(raw);
  if (opened != SQLITE_OK || sqlite3_busy_timeout(raw, kBusyTimeoutMs) != SQLITE_OK ||
      sqlite3_exec(raw, kConnectionPragmas, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Error{fmt::format("leaderboard store: cannot open {}: {}", file.string(), sqlite3_errmsg(raw))};
  }
  return db;
}

// `grown` outlives the connection (the store owns both).
Result<std::unique_ptr<Connection>> connect(const std::filesystem::path& file, LogGrown* grown) {
  auto db = open_connection(file);
  if (!db) return Error{db.error()};
  auto c = std::make_unique<Connection>();
  c->db = std::move(*db);
  sqlite3* raw = c->db.get();
  if (sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Error{c->failure("set up " + file.string())};
  }
  // Replaces SQLite's own checkpoint after a commit, which would run here.
  sqlite3_wal_hook(raw, on_log_written, grown);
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
      {&c->select_standing,
       "SELECT b.score FROM players p LEFT JOIN bests b ON b.board = ?1 AND b.player = p.id WHERE p.id = ?2"},
      {&c->band_at,
       "SELECT lo_score, lo_player, players FROM rank_bands WHERE board = ?1 AND (lo_score, lo_player) <= (?2, ?3) "
       "ORDER BY lo_score DESC, lo_player DESC LIMIT 1"},
      {&c->band_after,
       "SELECT lo_score, lo_player, players FROM rank_bands WHERE board = ?1 AND (lo_score, lo_player) > (?2, ?3) "
       "ORDER BY lo_score, lo_player LIMIT 1"},
      {&c->sum_after,
       "SELECT coalesce(sum(players), 0) FROM rank_bands WHERE board = ?1 AND (lo_score, lo_player) > (?2, ?3)"},
      {&c->count_between,
       "SELECT count(*) FROM bests WHERE board = ?1 AND (score, player) > (?2, ?3) AND (score, player) < (?4, ?5)"},
      {&c->count_to_end, "SELECT count(*) FROM bests WHERE board = ?1 AND (score, player) > (?2, ?3)"},
      {&c->nth_from,
       "SELECT score, player FROM bests WHERE board = ?1 AND (score, player) >= (?2, ?3) "
       "ORDER BY score, player LIMIT 1 OFFSET ?4"},
      {&c->add_to_band,
       "UPDATE rank_bands SET players = players + ?4 WHERE board = ?1 AND lo_score = ?2 AND lo_player = ?3"},
      {&c->insert_band, "INSERT OR IGNORE INTO rank_bands(board, lo_score, lo_player, players) VALUES(?1, ?2, ?3, ?4)"},
      {&c->delete_band, "DELETE FROM rank_bands WHERE board = ?1 AND lo_score = ?2 AND lo_player = ?3"},
      {&c->begin, "BEGIN IMMEDIATE"},
      {&c->commit, "COMMIT"},
      {&c->rollback, "ROLLBACK"},
      {&c->savepoint, "SAVEPOINT one_submission"},
      {&c->release, "RELEASE one_submission"},
      {&c->undo, "ROLLBACK TO one_submission"},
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

// The band table's side of a rank: which band holds a key, what comes after,
// and how a band changes as players enter and leave it.
class Bands {
 public:
  Bands(Connection& k, std::string_view board) : k_(k), board_(board) {}

  // The band whose range holds `key` (none only if the board has no floor band).
  Result<std::optional<Band>> holding(const Key& key) {
    Bound s(k_.band_at.get());
    s.text(1, board_).integer(2, key.score).text(3, key.player);
    return read_band(s, "find a rank band");
  }
  Result<std::optional<Band>> after(const Key& low) {
    Bound s(k_.band_after.get());
    s.text(1, board_).integer(2, low.score).text(3, low.player);
    return read_band(s, "find a rank band");
  }
  Result<int64_t> players_after(const Key& low) {
    Bound s(k_.sum_after.get());
    s.text(1, board_).integer(2, low.score).text(3, low.player);
    if (s.step() != SQLITE_ROW) return Error{k_.failure("count a rank")};
    return sqlite3_column_int64(s.get(), 0);
  }

  // Counts `key` into the band holding it, cutting the band in two once it
  // holds twice its size.
  Status enter(const Key& key) {
    auto band = holding(key);
    if (!band) return Error{band.error()};
    if (!*band) {
      if (!insert({{kFloorScore, std::string(kFloorPlayer)}, 0})) return Error{k_.failure("start a rank band")};
      band = std::optional<Band>(Band{{kFloorScore, std::string(kFloorPlayer)}, 0});
    }
    const Band& b = **band;
    if (!add(b.low, +1)) return Error{k_.failure("count a rank")};
    if (b.players + 1 > 2 * kBandPlayers) return split({b.low, b.players + 1});
    return {};
  }
  // Takes `key` out of its band; an emptied band other than the floor goes,
  // so emptied bands never pile up in the sum.
  Status leave(const Key& key) {
    auto band = holding(key);
    if (!band) return Error{band.error()};
    if (!*band) return Error{"leaderboard store: a kept score has no rank band"};
    const Band& b = **band;
    const bool emptied = b.players <= 1 && !b.low.is_floor();
    if (emptied ? !remove(b.low) : !add(b.low, -1)) return Error{k_.failure("count a rank")};
    return {};
  }

  // Cuts a whole board into bands, from its entries alone: a file whose
  // scores came without bands (bulk-loaded, or from an earlier layout).
  Status rebuild() {
    if (!insert({{kFloorScore, std::string(kFloorPlayer)}, 0})) return Error{k_.failure("start a rank band")};
    // Every band but the last holds kBandPlayers: the next one starts at the
    // key that many places up (a band's own low key is one of its players).
    Key low{kFloorScore, std::string(kFloorPlayer)};
    while (true) {
      auto next = nth_from(low, kBandPlayers);
      if (!next) return Error{next.error()};
      if (!*next) break;
      if (!add(low, kBandPlayers) || !insert({**next, 0})) return Error{k_.failure("cut a rank band")};
      low = **next;
    }
    Bound s(k_.count_to_end.get());
    s.text(1, board_).integer(2, low.score).text(3, low.player);
    if (s.step() != SQLITE_ROW) return Error{k_.failure("count a rank")};
    const int64_t last = sqlite3_column_int64(s.get(), 0) + (low.is_floor() ? 0 : 1);
    if (!add(low, last)) return Error{k_.failure("count a rank")};
    return {};
  }

 private:
  Result<std::optional<Band>> read_band(Bound& s, const char* what) {
    const int code = s.step();
    if (code == SQLITE_DONE) return std::optional<Band>();
    if (code != SQLITE_ROW) return Error{k_.failure(what)};
    return std::optional<Band>(
        Band{{sqlite3_column_int64(s.get(), 0), column_text(s.get(), 1)}, sqlite3_column_int64(s.get(), 2)});
  }
  // The key `offset` places up from `low` in the board's order, if any.
  Result<std::optional<Key>> nth_from(const Key& low, int64_t offset) {
    Bound s(k_.nth_from.get());
    s.text(1, board_).integer(2, low.score).text(3, low.player).integer(4, offset);
    const int code = s.step();
    if (code == SQLITE_DONE) return std::optional<Key>();
    if (code != SQLITE_ROW) return Error{k_.failure("walk a rank band")};
    return std::optional<Key>(Key{sqlite3_column_int64(s.get(), 0), column_text(s.get(), 1)});
  }
  Status split(const Band& band) {
    const int64_t kept = band.players / 2;
    auto cut = nth_from(band.low, kept);
    if (!cut) return Error{cut.error()};
    if (!*cut) return Error{"leaderboard store: a rank band holds fewer players than it counts"};
    if (!add(band.low, kept - band.players) || !insert({**cut, band.players - kept})) {
      return Error{k_.failure("cut a rank band")};
    }
    return {};
  }
  bool add(const Key& low, int64_t delta) {
    Bound s(k_.add_to_band.get());
    s.text(1, board_).integer(2, low.score).text(3, low.player).integer(4, delta);
    return s.step() == SQLITE_DONE;
  }
  bool insert(const Band& band) {
    Bound s(k_.insert_band.get());
    s.text(1, board_).integer(2, band.low.score).text(3, band.low.player).integer(4, band.players);
    return s.step() == SQLITE_DONE;
  }
  bool remove(const Key& low) {
    Bound s(k_.delete_band.get());
    s.text(1, board_).integer(2, low.score).text(3, low.player);
    return s.step() == SQLITE_DONE;
  }

  Connection& k_;
  std::string_view board_;
};

// Copies the log back into the file on a connection of its own, whenever a
// commit has grown it past kCheckpointPages (and now and then regardless), so
// that no request waits for the copy or its fsync. A passive checkpoint never
// blocks writers or readers.
class Checkpointer {
 public:
  explicit Checkpointer(SqliteConnection db) : db_(std::move(db)), thread_([this] { run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void request() {
    {
      std::lock_guard lock(mutex_);
      requested_ = true;
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      wake_.wait_for(lock, kCheckpointPause, [&] { return requested_ || stopping_; });
      requested_ = false;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }

  SqliteConnection db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false, stopping_ = false;
  std::thread thread_;  // last: starts once the fields above exist
};

class SqliteBoardStore final : public BoardStore {
 public:
  SqliteBoardStore(std::filesystem::path file, size_t connections, SqliteConnection checkpoint)
      : checkpointer_(std::move(checkpoint)),
        log_grown_([this] { checkpointer_.request(); }),
        pool_([this, file] { return connect(file, &log_grown_); }, connections) {}

  Result<bool> add_player(const LeaderboardPlayer& p, std::string_view registration) override {
    std::lock_guard writing(write_mutex_);
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    Connection& k = **c;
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

  // Group commit: a submission joins a queue, and whoever next holds the
  // write lock commits every queued submission in one transaction. Each caller
  // returns only once the transaction holding its submission has committed.
  Result<SubmitOutcome> submit(std::string_view board, std::string_view player, int64_t score) override {
    Submission mine{board, player, score, std::nullopt};
    {
      std::lock_guard queue(queue_mutex_);
      queued_.push_back(&mine);
    }
    std::lock_guard writing(write_mutex_);
    std::vector<Submission*> batch;
    {
      std::lock_guard queue(queue_mutex_);
      if (mine.outcome) return *mine.outcome;  // an earlier holder of the lock committed it
      batch.swap(queued_);
    }
    commit_batch(batch);
    return *mine.outcome;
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
  // The player and its best in one statement, so one read of the file.
  Result<Standing> standing(std::string_view board, std::string_view player) override {
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    Bound s((*c)->select_standing.get());
    s.text(1, board).text(2, player);
    const int code = s.step();
    if (code == SQLITE_DONE) return Standing{};
    if (code != SQLITE_ROW) return Error{(*c)->failure("read a best")};
    Standing found{.known = true};
    if (sqlite3_column_type(s.get(), 0) != SQLITE_NULL) found.best = sqlite3_column_int64(s.get(), 0);
    return found;
  }

  struct Submission {
    std::string_view board, player;
    int64_t score;
    std::optional<Result<SubmitOutcome>> outcome;  // set once its transaction ended
  };

  // Each submission in its own savepoint, so a failing one takes no other
  // with it; the commit at the end makes the whole batch durable at once.
  void commit_batch(const std::vector<Submission*>& batch) {
    auto finish_all = [&](const std::string& why) {
      for (Submission* s : batch) {
        if (!s->outcome || *s->outcome) s->outcome = Error{why};
      }
    };
    auto c = pool_.lease();
    if (!c) return finish_all(c.error());
    Connection& k = **c;
    if (Bound(k.begin.get()).step() != SQLITE_DONE) return finish_all(k.failure("begin a submission"));
    for (Submission* s : batch) {
      if (Bound(k.savepoint.get()).step() != SQLITE_DONE) {
        s->outcome = Error{k.failure("begin a submission")};
        continue;
      }
      s->outcome = submit_in_transaction(k, s->board, s->player, s->score);
      if (!*s->outcome) Bound(k.undo.get()).step();
      Bound(k.release.get()).step();
    }
    if (Bound(k.commit.get()).step() != SQLITE_DONE) {
      const std::string why = k.failure("commit a submission");
      Bound(k.rollback.get()).step();
      finish_all(why);
    }
  }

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
    auto rank = rank_of(k, board, {score, std::string(player)});
    if (!rank) return Error{rank.error()};
    std::vector<BoardEntry> entries;
    {
      Bound s(k.select_above.get());
      s.text(1, board).integer(2, score).text(3, player).integer(4, reach);
      int code;
      while ((code = s.step()) == SQLITE_ROW) entries.push_back(read_entry(s.get(), 0));
      if (code != SQLITE_DONE) return Error{k.failure("read a board")};
      std::reverse(entries.begin(), entries.end());
      for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = *rank - static_cast<int64_t>(entries.size() - i);
    }
    // The player's own row, through the same join, so its name comes along.
    {
      Bound s(k.select_below.get());
      s.text(1, board).integer(2, score).text(3, player).integer(4, reach);
      const size_t own = entries.size();
      Result<std::optional<LeaderboardPlayer>> me = player_in(k.select_player, k, player);
      if (!me) return Error{me.error()};
      entries.push_back({*rank, std::string(player), *me ? (*me)->name : "", *me ? (*me)->tag : 0, score});
      int code;
      while ((code = s.step()) == SQLITE_ROW) {
        entries.push_back(read_entry(s.get(), *rank + static_cast<int64_t>(entries.size() - own)));
      }
      if (code != SQLITE_DONE) return Error{k.failure("read a board")};
    }
    return entries;
  }

  // 1 + the entries above `key`: those of the bands above its band, then
  // those above it inside its band.
  static Result<int64_t> rank_of(Connection& k, std::string_view board, const Key& key) {
    Bands bands(k, board);
    auto band = bands.holding(key);
    if (!band) return Error{band.error()};
    if (!*band) return Error{"leaderboard store: a kept score has no rank band"};
    auto above = bands.players_after((*band)->low);
    if (!above) return Error{above.error()};
    auto next = bands.after((*band)->low);
    if (!next) return Error{next.error()};
    Bound s(*next ? k.count_between.get() : k.count_to_end.get());
    s.text(1, board).integer(2, key.score).text(3, key.player);
    if (*next) s.integer(4, (*next)->low.score).text(5, (*next)->low.player);
    if (s.step() != SQLITE_ROW) return Error{k.failure("count a rank")};
    return 1 + *above + sqlite3_column_int64(s.get(), 0);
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
    Bands bands(k, board);
    if (old) {
      if (Status left = bands.leave({*old, std::string(player)}); !left) return Error{left.error()};
    }
    if (Status entered = bands.enter({score, std::string(player)}); !entered) return Error{entered.error()};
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

  Checkpointer checkpointer_;
  LogGrown log_grown_;
  ConnectionPool<Connection> pool_;  // after what its connections point to
  std::mutex write_mutex_;           // one transaction that writes at a time
  std::mutex queue_mutex_;
  std::vector<Submission*> queued_;
};

// Bands for every board that has scores but no floor band.
Status band_unbanded_boards(Connection& k) {
  std::vector<std::string> boards;
  {
    SqliteStatement query;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(k.db.get(),
                           "SELECT DISTINCT board FROM bests WHERE board NOT IN (SELECT board FROM rank_bands)", -1,
                           &raw, nullptr) != SQLITE_OK) {
      return Error{k.failure("find the boards to count")};
    }
    query.reset(raw);
    int code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) boards.push_back(column_text(raw, 0));
    if (code != SQLITE_DONE) return Error{k.failure("find the boards to count")};
  }
  if (boards.empty()) return {};
  if (Bound(k.begin.get()).step() != SQLITE_DONE) return Error{k.failure("begin counting the ranks")};
  for (const std::string& board : boards) {
    if (Status built = Bands(k, board).rebuild(); !built) {
      Bound(k.rollback.get()).step();
      return built;
    }
  }
  if (Bound(k.commit.get()).step() != SQLITE_DONE) return Error{k.failure("count the ranks")};
  return {};
}

}  // namespace

Result<std::unique_ptr<BoardStore>> open_sqlite_board_store(const std::filesystem::path& file, size_t connections) {
  // The first connection creates the file and its tables, and shows the file is usable.
  LogGrown nobody = [] {};
  auto first = connect(file, &nobody);
  if (!first) return Error{first.error()};
  if (Status banded = band_unbanded_boards(**first); !banded) return Error{banded.error()};
  first->reset();
  auto checkpoint = open_connection(file);
  if (!checkpoint) return Error{checkpoint.error()};
  return std::unique_ptr<BoardStore>(new SqliteBoardStore(file, connections, std::move(*checkpoint)));
}

}  // namespace velora::platform
