// Where the shared leaderboards keep their players and their best scores.
//
// One interface, two backends that behave alike (one table of tests runs on
// both): SQLite in a file beside the server (the default) and Redis, which
// several server processes can share (see open_board_store.hpp).
//
//   auto store = open_board_store("redis://127.0.0.1:6379").value();
//   store->submit("Leaderboard3", player_id, 4200);    // raises the best only
//   store->top("Leaderboard3", 10);                     // ranks 1…10
//
// A board holds one best score per player. Ranks start at 1; equal scores are
// ordered by player id, the higher id first (Redis orders a sorted set's ties
// so, and the SQLite backend follows it), so every backend gives the same
// rank to the same player. Every call is safe from several threads at once.
// A call that returns has made its change durable against a killed process.
// Board names and player ids are checked by the caller (the service).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/result.hpp"
#include "server/leaderboard/allowances.hpp"

namespace velora::platform {

struct LeaderboardPlayer {
  std::string id;
  std::string name;  // as chosen, already checked
  int tag = 0;       // 0…9999, shown as name#0042, so that equal names differ
};

struct BoardEntry {
  int64_t rank = 0;  // 1 is the best
  std::string player;
  std::string name;
  int tag = 0;
  int64_t score = 0;
};

struct SubmitOutcome {
  int64_t best = 0;       // the player's best on the board after this submission
  bool improved = false;  // this score became the best
};

// A submission as the service makes it (submit_counted).
struct CountedSubmission {
  enum class Kind {
    improved,        // kept as the new best; the allowances were charged
    unchanged,       // not better than the best: nothing changed and nothing was charged
    unknown_player,  // no such player: nothing changed
    limited,         // an allowance had no room: not kept
  };
  Kind kind = Kind::improved;
  int64_t best = 0;  // improved, unchanged: the best after it
  Charge charge;     // limited: when to come back

  static CountedSubmission of(Kind kind, int64_t best = 0) { return {kind, best, Charge{}}; }
  static CountedSubmission refused(Charge charge) { return {Kind::limited, 0, charge}; }
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  // Adds a player, bound to `registration` unless that is empty (an opaque
  // string, at most one player each). False (and nothing stored) when the id
  // exists, another player already holds the name with that tag, or another
  // player holds the registration.
  virtual Result<bool> add_player(const LeaderboardPlayer& player, std::string_view registration = {}) = 0;
  virtual Result<std::optional<LeaderboardPlayer>> player(std::string_view id) = 0;
  // The player that add_player bound to `registration`, if any.
  virtual Result<std::optional<LeaderboardPlayer>> registered(std::string_view registration) = 0;

  // Keeps `score` as the player's best on `board` when it beats the best so
  // far (or is the first); an equal or lower score changes nothing.
  virtual Result<SubmitOutcome> submit(std::string_view board, std::string_view player, int64_t score) = 0;
  // A store that several servers share may count the rate limits itself,
  // so that they hold across the servers; null when it does not.
  virtual Allowances* shared_allowances() { return nullptr; }
  // A signed submission: nothing for an unknown player; for a score that
  // does not beat the player's best (a replay, a retry, a worse game)
  // nothing changes and no allowance is spent; otherwise `charges` are
  // charged against `allowances` in order, and only when all had room is
  // the score kept. This default asks standing() and then submit(); a store
  // that shares its allowances does it all in one round trip.
  virtual Result<CountedSubmission> submit_counted(std::string_view board, std::string_view player, int64_t score,
                                                   std::span<const Allowance> charges, Allowances& allowances);
  // Ranks 1…count (fewer when the board holds fewer players).
  virtual Result<std::vector<BoardEntry>> top(std::string_view board, int count) = 0;
  // The player's entry with up to `reach` entries above and below it, best
  // first; empty when the player has no score on the board.
  virtual Result<std::vector<BoardEntry>> around(std::string_view board, std::string_view player, int reach) = 0;
  // The player's best on each of `boards` that it has a score on.
  virtual Result<std::map<std::string, int64_t>> bests(std::string_view player,
                                                       const std::vector<std::string>& boards) = 0;
  // What a restart of the store would lose of the scores it acknowledged,
  // said for an operator; empty when it loses none.
  virtual std::string durability_gap() const { return {}; }

 protected:
  // Whether the player exists and its best on the board, if any: what
  // submit_counted needs before it charges. This default asks player() and
  // bests(); a store may answer both in one read.
  struct Standing {
    bool known = false;
    std::optional<int64_t> best = std::nullopt;
  };
  virtual Result<Standing> standing(std::string_view board, std::string_view player);
};

}  // namespace velora::platform
