/*
 * Keeps leaderboards in Redis through hiredis. Opening the store connects once, pings, asks what a
 * restart would lose, and then builds a store around a connection pool. A store method turns its
 * arguments into lists of string views, leases a connection, sends the commands together and reads
 * the replies in the same order. Charging, counted submissions and board pages run as server-side
 * scripts through eval(), so that each is one step for other clients. The views in a command point
 * into the caller's strings, which must live until run() returns.
 */
#include "server/leaderboard/redis_board_store.hpp"

#include <fmt/format.h>
#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "server/leaderboard/connection_pool.hpp"
#include "server/leaderboard/redis_scripts.hpp"

namespace velora::platform {
namespace {

// Freeing a reply also frees the elements nested in it, so a raw pointer to an element or its text
// is good just as long as the Reply that owns it.
struct ReplyRelease {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyRelease>;

struct ContextRelease {
  void operator()(redisContext* c) const { redisFree(c); }
};

// Splits seconds into whole seconds and microseconds: 2.5 becomes {2, 500000}.
timeval to_timeval(double seconds) {
  const auto whole = static_cast<long>(seconds);
  return {whole, static_cast<long>((seconds - static_cast<double>(whole)) * 1e6)};
}

// The longest int64_t, the lowest negative one, takes 20 characters, so the buffer has room for
// any value. to_chars writes no terminating zero, hence the string is built from the end pointer.
std::string decimal(int64_t n) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, end);
}

// A view into the reply's own buffer, with its length, so zero bytes inside the text survive. It
// must not outlive the reply.
std::string_view text_of(const redisReply* r) { return {r->str, r->len}; }

// Sorted-set scores come back as text; ours are whole numbers.
std::optional<int64_t> score_of(const redisReply* r) {
  // A member that is not on the board comes back as nil rather than as a string, and so gives
  // nullopt.
  if (r->type != REDIS_REPLY_STRING) return std::nullopt;
  double d = 0;
  // Read as a double because Redis may write a large score with an exponent, such as 1e+17, which
  // an integer parse would stop in.
  auto [end, ec] = std::from_chars(r->str, r->str + r->len, d);
  // The whole text has to be a number. from_chars also accepts "inf" and "nan", which have no
  // integer value for llround to give.
  if (ec != std::errc{} || end != r->str + r->len || !std::isfinite(d)) return std::nullopt;
  return static_cast<int64_t>(std::llround(d));
}

// "name#0042", as kept in the players' hash.
std::string tagged(std::string_view name, int tag) { return fmt::format("{}#{:04}", name, tag); }

// Splits at the last '#', so a name may hold one itself: "a#b#0042" gives "a#b" and 42. Text
// without a '#', or with anything but a number after the last one, gives nullopt.
std::optional<std::pair<std::string, int>> untagged(std::string_view shown) {
  const size_t hash = shown.rfind('#');
  if (hash == std::string_view::npos) return std::nullopt;
  int tag = 0;
  auto [end, ec] = std::from_chars(shown.data() + hash + 1, shown.data() + shown.size(), tag);
  if (ec != std::errc{} || end != shown.data() + shown.size()) return std::nullopt;
  return std::pair(std::string(shown.substr(0, hash)), tag);
}

// Owns one hiredis context, which one thread may use at a time. Once broken_ is set it stays set,
// because hiredis cannot go on with a context after an error; the owner has to drop the
// connection.
class Connection {
 public:
  explicit Connection(redisContext* c) : context_(c) {}

  // Sends every command, then reads every reply (one round trip). A reply
  // that is a Redis error fails the whole call; so does a broken connection,
  // which also marks this connection broken.
  Result<std::vector<Reply>> run(std::initializer_list<std::vector<std::string_view>> commands) {
    return run(std::vector<std::vector<std::string_view>>(commands));
  }
  Result<std::vector<Reply>> run(const std::vector<std::vector<std::string_view>>& commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    // hiredis formats each command into its output buffer as it is appended, so the two argument
    // arrays can be cleared and used again for the next command.
    for (const auto& args : commands) {
      argv.clear();
      lengths.clear();
      for (std::string_view a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
      }
      // This just fills the buffer; the commands go out when the first reply is asked for. The
      // lengths go with the pointers because the views need not end in a zero.
      if (redisAppendCommandArgv(context_.get(), static_cast<int>(argv.size()), argv.data(), lengths.data()) !=
          REDIS_OK) {
        return broken();
      }
    }
    std::vector<Reply> replies;
    std::string refused;
    // Every reply is read even after one was an error. A reply left behind would be taken for the
    // answer to the next command on this connection.
    for (size_t i = 0; i < commands.size(); ++i) {
      void* raw = nullptr;
      if (redisGetReply(context_.get(), &raw) != REDIS_OK) return broken();
      Reply r(static_cast<redisReply*>(raw));
      // The first refusal is the one reported. It leaves the connection in step and usable, so
      // broken_ is not set.
      if (r->type == REDIS_REPLY_ERROR && refused.empty()) refused = std::string(text_of(r.get()));
      replies.push_back(std::move(r));
    }
    if (!refused.empty()) return Error{"leaderboard store: Redis refused a command: " + refused};
    return replies;
  }
  bool is_broken() const { return broken_; }

 private:
  Error broken() {
    broken_ = true;
    return Error{fmt::format("leaderboard store: Redis connection lost: {}", context_->errstr)};
  }

  std::unique_ptr<redisContext, ContextRelease> context_;
  bool broken_ = false;
};

Result<std::unique_ptr<Connection>> connect(const RedisBoardStoreDef& def) {
  redisContext* raw = redisConnectWithTimeout(def.address.host.c_str(), def.address.port,
                                              to_timeval(def.timeout_seconds));
  // hiredis returns null when it cannot allocate a context; a failed connection gives a context
  // with err set instead.
  if (!raw) return Error{"leaderboard store: out of memory for a Redis connection"};
  // Wrapped before err is looked at, so the context is freed on the error path too, after its
  // message has been copied.
  auto c = std::make_unique<Connection>(raw);
  if (raw->err) {
    return Error{fmt::format("leaderboard store: cannot reach Redis at {}:{}: {}", def.address.host, def.address.port,
                             raw->errstr)};
  }
  // The timeout given above covers connecting; this one covers the reads and writes that follow. A
  // reply that takes longer fails redisGetReply and so marks the connection broken.
  redisSetTimeout(raw, to_timeval(def.timeout_seconds));
  // A new connection starts in database 0, so that one needs no SELECT. The temporary number
  // string lives to the end of the statement, which is long enough for the view of it.
  if (def.address.database != 0) {
    auto selected = c->run({{"SELECT", std::to_string(def.address.database)}});
    if (!selected) return Error{selected.error()};
  }
  return c;
}

// Besides the pool it holds just constant strings, so threads can call it at once, each call with
// its own lease. The same object serves as the shared allowances, whose counts are kept in Redis
// too.
class RedisBoardStore final : public BoardStore, public Allowances {
 public:
  RedisBoardStore(RedisBoardStoreDef def, std::string durability_gap)
      : durability_gap_(std::move(durability_gap)),
        names_key_(def.key_prefix + "lb:{players}:names"),
        players_key_(def.key_prefix + "lb:{players}:ids"),
        registrations_key_(def.key_prefix + "lb:{players}:registrations"),
        prefix_(def.key_prefix),
        pool_([def] { return connect(def); }, def.connections) {}

  // The registration is claimed last, once the player exists, so that
  // registered() never finds an id without its player; a process killed in
  // between leaves a player that no registration holds.
  Result<bool> add_player(const LeaderboardPlayer& p, std::string_view registration) override {
    const std::string shown = tagged(p.name, p.tag);
    // HSETNX writes a field that is still free and answers 1, or answers 0 and changes nothing. Of
    // two servers claiming "Mina#0042" at once, one gets 1, and the other returns false below.
    auto claimed = run({{"HSETNX", names_key_, shown, p.id}});
    if (!claimed) return Error{claimed.error()};
    if ((*claimed)[0]->integer != 1) return false;
    auto added = run({{"HSETNX", players_key_, p.id, shown}});
    if (!added) return Error{added.error()};
    // The id is taken, so its entry belongs to another player and stays; the name claimed a moment
    // ago is given back.
    if ((*added)[0]->integer != 1) return release({{"HDEL", names_key_, shown}});
    if (registration.empty()) return true;
    auto bound = run({{"HSETNX", registrations_key_, registration, p.id}});
    if (!bound) return Error{bound.error()};
    if ((*bound)[0]->integer == 1) return true;
    // Another call bound this registration first. Both entries made above are removed, and the
    // false tells the caller that the player was not added.
    return release({{"HDEL", players_key_, p.id}, {"HDEL", names_key_, shown}});
  }

  Result<std::optional<LeaderboardPlayer>> player(std::string_view id) override {
    auto found = run({{"HGET", players_key_, id}});
    if (!found) return Error{found.error()};
    const redisReply* r = (*found)[0].get();
    // An unknown id is an empty optional, not an error; errors are kept for a failing store or a
    // damaged entry.
    if (r->type != REDIS_REPLY_STRING) return std::optional<LeaderboardPlayer>();
    auto parts = untagged(text_of(r));
    if (!parts) return Error{"leaderboard store: a player's name is damaged"};
    return std::optional<LeaderboardPlayer>(LeaderboardPlayer{std::string(id), parts->first, parts->second});
  }

  Result<std::optional<LeaderboardPlayer>> registered(std::string_view registration) override {
    auto found = run({{"HGET", registrations_key_, registration}});
    if (!found) return Error{found.error()};
    const redisReply* r = (*found)[0].get();
    if (r->type != REDIS_REPLY_STRING) return std::optional<LeaderboardPlayer>();
    return player(text_of(r));
  }

  Result<SubmitOutcome> submit(std::string_view board, std::string_view player, int64_t score) override {
    const std::string key = board_key(board), value = decimal(score);
    // CH makes ZADD count changed members as well as new ones. With a best of 500, sending 700
    // gives 1 and then 700, while sending 300 gives 0 and then 500. The pair is not a transaction:
    // another server's higher score may land in between, and ZSCORE then shows that one.
    auto replies = run({{"ZADD", key, "GT", "CH", value, player}, {"ZSCORE", key, player}});
    if (!replies) return Error{replies.error()};
    const std::optional<int64_t> best = score_of((*replies)[1].get());
    if (!best) return Error{"leaderboard store: Redis lost a score it just kept"};
    return SubmitOutcome{*best, (*replies)[0]->integer == 1};
  }

  // The rate limits live in Redis beside the boards: every server that
  // shares this Redis counts against the same allowances.
  Allowances* shared_allowances() override { return this; }

  Result<Charge> charge(std::span<const Allowance> allowances) override {
    // The script's arguments are the prefix, the window in its own unit, and then a key and a
    // limit for each allowance. No Redis keys are declared; the prefix travels as an argument.
    std::vector<std::string> args = {prefix_, decimal(kAllowanceWindow.count())};
    add_allowances(args, allowances);
    auto replies = eval(redis_charge_script(), {}, args);
    if (!replies) return Error{replies.error()};
    const redisReply* r = (*replies)[0].get();
    if (r->type != REDIS_REPLY_INTEGER) return Error{"leaderboard store: Redis gave no count"};
    // An answer of 0 means the charge was accepted. Any other number is a refusal and is passed on
    // as seconds: 17 gives Charge{false, 17 s}.
    return Charge{r->integer == 0, std::chrono::seconds(r->integer)};
  }

  // One round trip: the player's existence, the best so far, the charges
  // and the new best, in one script.
  Result<CountedSubmission> submit_counted(std::string_view board, std::string_view player, int64_t score,
                                           std::span<const Allowance> charges, Allowances&) override {
    // The Allowances passed in goes unused, since the script charges in Redis itself. The order
    // here is fixed by the script: player, score, prefix, window, then the pairs.
    std::vector<std::string> args = {std::string(player), decimal(score), prefix_, decimal(kAllowanceWindow.count())};
    add_allowances(args, charges);
    auto replies = eval(redis_submit_script(), {players_key_, board_key(board)}, args);
    if (!replies) return Error{replies.error()};
    const redisReply* r = (*replies)[0].get();
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 1 || r->element[0]->type != REDIS_REPLY_INTEGER) {
      return Error{"leaderboard store: Redis answered a submission oddly"};
    }
    using Kind = CountedSubmission::Kind;
    // The codes as read below: 0 is an unknown player and may come alone, which is why the length
    // is checked after it; 2 is a refusal with the seconds to wait; 3 is a new best, and any other
    // code an unchanged one, both followed by the best as text.
    const long long code = r->element[0]->integer;
    if (code == 0) return CountedSubmission::of(Kind::unknown_player);
    if (r->elements < 2) return Error{"leaderboard store: Redis answered a submission oddly"};
    const redisReply* value = r->element[1];
    if (code == 2) return CountedSubmission::refused(Charge{false, std::chrono::seconds(value->integer)});
    const std::optional<int64_t> best = score_of(value);
    if (!best) return Error{"leaderboard store: Redis gave a best that is no number"};
    return CountedSubmission::of(code == 3 ? Kind::improved : Kind::unchanged, *best);
  }

  Result<std::vector<BoardEntry>> top(std::string_view board, int count) override {
    // Ranges are zero-based with an inclusive end, so 10 entries are 0 to 9. A count of 0 would
    // give an end of -1, which Redis reads as the last member, so it is answered here.
    if (count <= 0) return std::vector<BoardEntry>();
    return page(board, {"top", "0", decimal(count - 1)});
  }

  Result<std::vector<BoardEntry>> around(std::string_view board, std::string_view player, int reach) override {
    return page(board, {"around", std::string(player), decimal(reach)});
  }

  Result<std::map<std::string, int64_t>> bests(std::string_view player,
                                               const std::vector<std::string>& boards) override {
    std::vector<std::string> keys;
    // All the keys are built before any command takes a view of one: a growing vector moves its
    // strings, and views of short strings would then dangle.
    for (const std::string& board : boards) keys.push_back(board_key(board));
    std::vector<std::vector<std::string_view>> commands;
    for (const std::string& key : keys) commands.push_back({"ZSCORE", key, player});
    auto replies = run(commands);
    if (!replies) return Error{replies.error()};
    std::map<std::string, int64_t> found;
    for (size_t i = 0; i < boards.size(); ++i) {
      // Replies stand in the order of the boards, so index i matches both. A board without a score
      // for this player is left out of the map.
      if (auto best = score_of((*replies)[i].get())) found[boards[i]] = *best;
    }
    return found;
  }

 private:
  // Doubled braces print as single ones, and the pair between them takes the board.
  std::string board_key(std::string_view board) const { return fmt::format("{}lb:{{{}}}:bests", prefix_, board); }

  template <class Commands>
  Result<std::vector<Reply>> run(const Commands& commands) {
    // The lease is held for this one call, so two run() calls in a method may use different
    // connections and other clients' commands can fall between them.
    auto c = pool_.lease();
    if (!c) return Error{c.error()};
    auto replies = (*c)->run(commands);
    // A broken connection is discarded so that it is not handed out again. A mere refusal by Redis
    // keeps it in the pool.
    if ((*c)->is_broken()) c->discard();
    return replies;
  }
  // A braced list has no type from which the template above could deduce Commands, so calls
  // written with braces need this overload.
  Result<std::vector<Reply>> run(std::initializer_list<std::vector<std::string_view>> commands) {
    return run(std::vector<std::vector<std::string_view>>(commands));
  }

  // Undoes a refused add_player, as though nothing happened.
  Result<bool> release(std::initializer_list<std::vector<std::string_view>> commands) {
    // The false is add_player's answer for "taken". When the undo itself fails, the caller gets
    // the error instead, since entries may remain.
    auto released = run(commands);
    if (!released) return Error{released.error()};
    return false;
  }

  static void add_allowances(std::vector<std::string>& args, std::span<const Allowance> allowances) {
    for (const Allowance& a : allowances) {
      args.push_back(a.key);
      args.push_back(decimal(a.limit));
    }
  }

  // Runs a script by its digest, and by its text when Redis does not know it.
  Result<std::vector<Reply>> eval(const RedisScript& script, const std::vector<std::string>& keys,
                                  const std::vector<std::string>& args) {
    // Redis needs the number of keys to tell where the keys end and the other arguments begin.
    const std::string count = decimal(static_cast<int64_t>(keys.size()));
    auto command = [&](std::string_view verb, std::string_view body) {
      std::vector<std::string_view> c = {verb, body, count};
      c.insert(c.end(), keys.begin(), keys.end());
      c.insert(c.end(), args.begin(), args.end());
      return c;
    };
    auto replies = run({command("EVALSHA", script.sha1)});
    // An unknown digest runs nothing, so sending the text cannot apply a charge or a score twice,
    // and EVAL makes Redis remember the script for the next EVALSHA. Other errors are not retried:
    // after a lost connection the script may already have run.
    if (!replies && replies.error().find("NOSCRIPT") != std::string::npos) {
      replies = run({command("EVAL", script.text)});
    }
    return replies;
  }

  // A page of the board with names, in one round trip (redis_page_script).
  Result<std::vector<BoardEntry>> page(std::string_view board, const std::vector<std::string>& how) {
    auto replies = eval(redis_page_script(), {board_key(board), players_key_}, how);
    if (!replies) return Error{replies.error()};
    const redisReply* list = (*replies)[0].get();
    std::vector<BoardEntry> entries;
    if (list->type != REDIS_REPLY_ARRAY || list->elements < 1 || list->element[0]->type != REDIS_REPLY_INTEGER) {
      return Error{"leaderboard store: Redis answered a page oddly"};
    }
    const int64_t first = list->element[0]->integer;
    // A negative first position stands for no page at all, and the caller gets an empty list
    // rather than an error.
    if (first < 0) return entries;
    // After the position come triples of player, score and shown name. With first = 4, i = 1 gives
    // rank 5 and i = 4 gives rank 6. The bound on i + 2 keeps an incomplete triple from being
    // read.
    for (size_t i = 1; i + 2 < list->elements; i += 3) {
      BoardEntry e;
      e.rank = first + static_cast<int64_t>(i / 3) + 1;
      e.player = std::string(text_of(list->element[i]));
      e.score = score_of(list->element[i + 1]).value_or(0);
      // An entry whose name cannot be split stays on the page with the default name and tag, so
      // that one damaged name does not cost the whole page; player() reports an error for the same
      // damage.
      if (auto parts = untagged(text_of(list->element[i + 2]))) std::tie(e.name, e.tag) = *parts;
      entries.push_back(std::move(e));
    }
    return entries;
  }

  std::string durability_gap() const override { return durability_gap_; }

  // Found out once, when the store is opened; a later change to the Redis configuration does not
  // show here.
  const std::string durability_gap_;
  const std::string names_key_, players_key_, registrations_key_, prefix_;
  ConnectionPool<Connection> pool_;
};

}  // namespace

Result<RedisAddress> parse_redis_address(std::string_view url) {
  constexpr std::string_view kScheme = "redis://";
  if (url.substr(0, kScheme.size()) != kScheme) return Error{"a Redis address starts with redis://"};
  std::string_view rest = url.substr(kScheme.size());
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  RedisAddress a;
  if (const size_t slash = rest.find('/'); slash != std::string_view::npos) {
    const std::string_view db = rest.substr(slash + 1);
    auto [end, ec] = std::from_chars(db.data(), db.data() + db.size(), a.database);
    // The number must fill the whole text, so "2x" is refused, and so is one too large for an int.
    if (ec != std::errc{} || end != db.data() + db.size() || a.database < 0) {
      return Error{fmt::format("bad database number in the Redis address {}", url)};
    }
    rest = rest.substr(0, slash);
  }
  const size_t colon = rest.rfind(':');
  if (colon != std::string_view::npos) {
    auto [end, ec] = std::from_chars(rest.data() + colon + 1, rest.data() + rest.size(), a.port);
    if (ec != std::errc{} || end != rest.data() + rest.size() || a.port <= 0 || a.port > 65535) {
      return Error{fmt::format("bad port in the Redis address {}", url)};
    }
    rest = rest.substr(0, colon);
  }
  // What is left must be a plain host. This refuses ":6379", which has no host, and forms with a
  // user part, a query or a fragment.
  if (rest.empty() || rest.find_first_of("/@?#") != std::string_view::npos) {
    return Error{fmt::format("expected redis://HOST:PORT, not {}", url)};
  }
  a.host = std::string(rest);
  return a;
}

// What a restart of this Redis loses of what it acknowledged: asked of its
// configuration (an append-only file, snapshots), or of INFO where CONFIG is
// renamed away, as managed services do.
std::string persistence_gap(Connection& c) {
  auto asked = c.run({{"CONFIG", "GET", "appendonly"}, {"CONFIG", "GET", "save"}});
  // Three states each: yes, no, and not known because Redis would not say. The messages below
  // depend on telling "no" from "not known".
  std::optional<bool> appends, snapshots;
  // CONFIG GET answers with a name and its value, so the value is the second element.
  const auto second = [](const Reply& r) -> std::optional<std::string> {
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 2 || r->element[1]->type != REDIS_REPLY_STRING)
      return std::nullopt;
    return std::string(text_of(r->element[1]));
  };
  // One refused command fails the whole run(), so a Redis without CONFIG comes to the INFO branch
  // with neither value set.
  if (asked) {
    if (auto v = second((*asked)[0])) appends = *v == "yes";
    // An empty "save" means that no snapshot schedule is set.
    if (auto v = second((*asked)[1])) snapshots = !v->empty();
  } else if (auto info = c.run({{"INFO", "persistence"}}); info && (*info)[0]->type == REDIS_REPLY_STRING) {
    // No snapshot schedule in INFO: only the append-only file is known.
    appends = text_of((*info)[0].get()).find("aof_enabled:1") != std::string_view::npos;
  }
  // A gap is reported only when the append-only file is known to be off; an unknown setting gives
  // no warning.
  if (!appends || *appends) return {};
  // With snapshots not known, as after INFO, the milder message below is used, since a total loss
  // cannot be claimed.
  if (snapshots && !*snapshots) {
    return "the Redis of the leaderboards persists nothing (no append-only file, no snapshots): a restart of it loses "
           "every score; set appendonly yes (docs/leaderboards.md)";
  }
  return "the Redis of the leaderboards keeps no append-only file: a restart of it loses the scores since its last "
         "snapshot; set appendonly yes (docs/leaderboards.md)";
}

Result<std::unique_ptr<BoardStore>> open_redis_board_store(RedisBoardStoreDef def) {
  // This connection serves for the checks here and is closed on return; the store's pool makes its
  // own. An unreachable Redis therefore fails the opening and not the first request.
  auto first = connect(def);
  if (!first) return Error{first.error()};
  auto pong = (*first)->run({{"PING"}});
  if (!pong) return Error{pong.error()};
  std::string gap = persistence_gap(**first);
  // Logged once here, and also handed to the store so that durability_gap() can give the same text
  // later.
  if (!gap.empty()) spdlog::warn("{}", gap);
  return std::unique_ptr<BoardStore>(new RedisBoardStore(std::move(def), std::move(gap)));
}

}  // namespace velora::platform
