/*
 * Answers the leaderboards' HTTP calls in JSON: handle() splits the path, checks board and method,
 * and passes the request to the method for that call. Registering returns a token derived from the
 * player id and the server key, so submit() can compute it again to check the HMAC over the body
 * instead of looking it up. Rate limits are counted by the store if it offers to, otherwise by
 * memory_. Store errors go through store_failure and become a 503. Top lists are kept for a short
 * while in top_cache_, which locks itself.
 */
#include "server/leaderboard/leaderboard_service.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/util/player_name.hpp"
#include "platform/util/signature.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

// Bounds the loop in register_player. If half of a name's 10000 tags are taken, 20 random draws
// all fail about once in a million.
constexpr int kTagAttempts = 20;
// Gives ids of 32 hex characters. is_player_id tests for that length, so another value here would
// turn away the ids already handed out.
constexpr size_t kIdBytes = 16;
constexpr size_t kRegistrationMin = 32, kRegistrationMax = 64;

ApiReply reply(int status, const json& body) { return {status, "application/json", body.dump(), {}}; }
ApiReply failure(int status, std::string_view why) { return reply(status, json{{"error", why}}); }

ApiReply too_many(const Charge& charge) {
  ApiReply refused = failure(429, "too many requests; try again later");
  // A wait of 0 is sent as 1, so that a refused client doesn't come back at once.
  refused.headers.emplace_back("Retry-After", std::to_string(std::max<int64_t>(1, charge.retry_after.count())));
  return refused;
}

// A store that fails is the server's fault, never the client's; the reason
// goes to the log, not to the client.
ApiReply store_failure(const std::string& reason) {
  spdlog::error("leaderboards: {}", reason);
  return failure(503, "the leaderboards are unavailable; try again later");
}

std::string display_name(std::string_view name, int tag) { return fmt::format("{}#{:04}", name, tag); }

json entry_json(const BoardEntry& e) {
  return {{"rank", e.rank},
          {"player", e.player},
          {"name", e.name},
          {"tag", e.tag},
          {"display", display_name(e.name, e.tag)},
          {"score", e.score}};
}

json entries_json(const std::vector<BoardEntry>& entries) {
  json list = json::array();
  for (const BoardEntry& e : entries) list.push_back(entry_json(e));
  return list;
}

// Player ids are ours: hex of kIdBytes random bytes.
bool is_player_id(std::string_view id) {
  // Capital hex digits are refused, so an id has one spelling. This tests the form only; whether
  // the player exists is for the store to say.
  return id.size() == kIdBytes * 2 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A registration key is the client's own random string; long enough that
// nobody guesses another player's, since it gives that player's token.
bool is_registration_key(std::string_view key) {
  return key.size() >= kRegistrationMin && key.size() <= kRegistrationMax &&
         key.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-") ==
             std::string_view::npos;
}

// What the store keeps of a registration key: a hash, so that the store alone
// gives nobody a token. It does not depend on the server key, so that after a
// new key a player who registers again with the same registration key gets
// the same player back.
std::string stored_registration(std::string_view key) { return hmac_sha256_hex("velora registration", key); }

// "/boards/B/top" → {"boards", "B", "top"}.
std::vector<std::string> segments(std::string_view path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < path.size()) {
    // Slashes are skipped one by one, so doubled or trailing ones give no empty parts:
    // "//boards/B/" reads as "/boards/B".
    if (path[at] == '/') {
      ++at;
      continue;
    }
    // The last part has no slash after it; min() turns npos into the end of the path. In
    // "/boards/B" the part at 8 ends at 9.
    const size_t end = std::min(path.find('/', at), path.size());
    parts.emplace_back(path.substr(at, end - at));
    at = end;
  }
  return parts;
}

}  // namespace

// Gives back a copy, so the caller needs no lock afterwards. A page past its life stays in the map
// until keep() replaces it.
std::optional<ApiReply> TopCache::find(const std::string& key, Clock::time_point now, Clock::duration life) {
  std::lock_guard lock(mutex_);
  auto it = pages_.find(key);
  if (it == pages_.end() || now - it->second.first >= life) return std::nullopt;
  return it->second.second;
}

// Threads that miss together each ask the store, and the last to finish wins. The map stays
// bounded because top() accepts only known boards and an `n` within its limit.
void TopCache::keep(const std::string& key, Clock::time_point now, const ApiReply& reply) {
  std::lock_guard lock(mutex_);
  pages_[key] = {now, reply};
}

// memory_ takes its clock from def_, since the parameter has been moved from. Members are
// initialised in the order of their declaration, so def_ must stay declared before memory_.
LeaderboardService::LeaderboardService(LeaderboardServiceDef def) : def_(std::move(def)), memory_(def_.now) {
  for (const auto& [board, ceiling] : def_.ceilings) boards_.push_back(board);
}

Allowances& LeaderboardService::allowances() {
  Allowances* shared = def_.store->shared_allowances();
  return shared ? *shared : memory_;
}

ApiRoute LeaderboardService::route() {
  // The handler holds `this`, so the service must stay in place for as long as the route is in
  // use.
  return {kLeaderboardPrefix, [this](const ApiRequest& r) { return handle(r); }, 4096};
}

// The same player and key give the same token each time; changing the server key voids the tokens
// handed out before.
std::string LeaderboardService::token_of(std::string_view player) const {
  return hmac_sha256_hex(def_.server_key, player);
}

ApiReply LeaderboardService::handle(const ApiRequest& r) {
  const std::vector<std::string> p = segments(r.path);
  const bool get = r.method == "GET", post = r.method == "POST";
  auto known_board = [&](const std::string& b) { return def_.ceilings.count(b) > 0; };
  if (p.size() == 1 && p[0] == "players") return post ? register_player(r) : failure(405, "use POST");
  if (p.size() == 3 && p[0] == "players" && p[2] == "bests") return get ? bests(p[1]) : failure(405, "use GET");
  if (p.size() >= 3 && p[0] == "boards") {
    // Checked before the method, so an unknown board is a 404 even for a wrong verb. submit()
    // relies on it when it looks up the ceiling with at(), which would throw for a missing board.
    if (!known_board(p[1])) return failure(404, "no such board");
    if (p.size() == 3 && p[2] == "scores") return post ? submit(r, p[1]) : failure(405, "use POST");
    if (p.size() == 3 && p[2] == "top") return get ? top(r, p[1]) : failure(405, "use GET");
    if (p.size() == 4 && p[2] == "players") return get ? around(p[1], p[3]) : failure(405, "use GET");
  }
  return failure(404, "no such call");
}

// An empty result means there was room and one action has now been spent. A store error refuses
// too, so a request doesn't go on uncounted.
std::optional<ApiReply> LeaderboardService::refused_by(const Allowance& allowance) {
  Result<Charge> charged = allowances().charge({&allowance, 1});
  if (!charged) return store_failure(charged.error());
  if (!charged->allowed) return too_many(*charged);
  return std::nullopt;
}

ApiReply LeaderboardService::registered(int status, const LeaderboardPlayer& player) const {
  return reply(status, json{{"player", player.id},
                            {"token", token_of(player.id)},
                            {"name", player.name},
                            {"tag", player.tag},
                            {"display", display_name(player.name, player.tag)}});
}

ApiReply LeaderboardService::register_player(const ApiRequest& r) {
  // The last argument turns off exceptions: bad JSON comes back as a discarded value, which the
  // next test catches.
  const json body = json::parse(r.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string() ||
      (body.contains("registration") &&
       (!body["registration"].is_string() || !is_registration_key(body["registration"].get<std::string>())))) {
    return failure(400, "expected {\"name\": \"…\"}, and a registration of 32 to 64 letters, digits, _ or -");
  }
  // Charged after the check of the body's form and before that of the name: a malformed body costs
  // nothing, while a name that is turned down does cost a registration.
  if (auto refused = refused_by({"reg:a:" + r.client_address, def_.limits.registrations})) return *refused;
  const std::optional<std::string> name = checked_player_name(body["name"].get<std::string>());
  if (!name) {
    return failure(422, "a name has 3 to 16 letters, digits, spaces or _-. characters, one at least a letter or digit");
  }
  const std::string registration = body.contains("registration")
                                       ? stored_registration(body["registration"].get<std::string>())
                                       : "";
  // A client that lost the reply asks again with the same key: it gets the
  // player it made, whatever name it sends now.
  auto earlier = [&]() -> std::optional<ApiReply> {
    if (registration.empty()) return std::nullopt;
    Result<std::optional<LeaderboardPlayer>> found = def_.store->registered(registration);
    if (!found) return store_failure(found.error());
    if (!*found) return std::nullopt;
    // The repeat answers 200 where a new player gets 201, with the same token, since that follows
    // from the id.
    return registered(200, **found);
  };
  if (auto again = earlier()) return *again;
  for (int attempt = 0; attempt < kTagAttempts; ++attempt) {
    // Each attempt draws a new id as well as a new tag, so a clash of either kind can clear on the
    // next round.
    LeaderboardPlayer player{random_hex(kIdBytes), *name, 0};
    const std::string tag_bytes = random_hex(2);
    // Two random bytes give 0 to 65535, and the remainder brings them to 0 to 9999: "ffff" is
    // 65535 and becomes 5535.
    player.tag = static_cast<int>(std::stoul(tag_bytes, nullptr, 16) % 10000);
    Result<bool> added = def_.store->add_player(player, registration);
    if (!added) return store_failure(added.error());
    if (*added) return registered(201, player);
    // Refused: the name already holds this tag, or a request with the same
    // key registered in the meantime.
    if (auto again = earlier()) return *again;
  }
  return failure(422, "that name is too popular; choose another");
}

ApiReply LeaderboardService::submit(const ApiRequest& r, const std::string& board) {
  const json body = json::parse(r.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("player") || !body["player"].is_string() ||
      !body.contains("board") || !body["board"].is_string() || !body.contains("score") ||
      !body["score"].is_number_integer()) {
    return failure(400, "expected {\"player\": \"…\", \"board\": \"…\", \"score\": integer}");
  }
  // The signature covers the body but not the path. Comparing the two boards keeps a body signed
  // for one board from being posted to another.
  if (body["board"].get<std::string>() != board) return failure(400, "the body names another board");
  const Allowance address{"sub:a:" + r.client_address, def_.limits.per_address};

  const std::string player = body["player"].get<std::string>();
  const auto signature = r.headers.find(std::string(kSignatureHeader));
  // The order of the tests matters: the header is read only once it is known to be there. The HMAC
  // runs over the body as received, because JSON written out again could differ in spacing or key
  // order and no longer match.
  if (!is_player_id(player) || signature == r.headers.end() ||
      !equal_in_constant_time(signature->second, hmac_sha256_hex(token_of(player), r.body))) {
    // Every forged attempt counts against its address, so that guessing
    // signatures is as slow as playing.
    if (auto refused = refused_by(address)) return *refused;
    return failure(401, "bad or missing signature");
  }

  const int64_t ceiling = def_.ceilings.at(board);
  // Compared as unsigned before the conversion below: 9223372036854775808 doesn't fit int64_t and
  // would wrap to a negative number. Negative scores are stored as signed, pass by this test and
  // are caught after the conversion.
  if (body["score"].is_number_unsigned() && body["score"].get<uint64_t>() > static_cast<uint64_t>(ceiling)) {
    return failure(422, fmt::format("a score on {} lies between 0 and {}", board, ceiling));
  }
  const int64_t score = body["score"].get<int64_t>();
  if (score < 0 || score > ceiling)
    return failure(422, fmt::format("a score on {} lies between 0 and {}", board, ceiling));

  // A signed submission counts against its address, then its player (so
  // nobody can use up another player's allowance), unless it changes
  // nothing: a replayed body, or a score below the best, costs nothing.
  const Allowance charges[] = {address, {"sub:p:" + player, def_.limits.per_player}};
  Result<CountedSubmission> outcome = def_.store->submit_counted(board, player, score, charges, allowances());
  if (!outcome) return store_failure(outcome.error());
  switch (outcome->kind) {
    case CountedSubmission::Kind::unknown_player:
      // A valid signature doesn't prove that the player exists, since the token follows from the
      // id alone; a store that has lost its players ends up here.
      return failure(401, "unknown player");
    case CountedSubmission::Kind::limited:
      return too_many(outcome->charge);
    case CountedSubmission::Kind::improved:
    case CountedSubmission::Kind::unchanged:
      break;
  }
  const bool improved = outcome->kind == CountedSubmission::Kind::improved;
  return reply(200, json{{"board", board}, {"best", outcome->best}, {"improved", improved}});
}

ApiReply LeaderboardService::top(const ApiRequest& r, const std::string& board) {
  int n = 10;
  if (auto q = r.query.find("n"); q != r.query.end()) {
    const std::string& text = q->second;
    // from_chars stops at the first character it can't use, so "12x" gives 12 with `end` on the x;
    // comparing `end` with the end of the text refuses it. Empty text and numbers too large for an
    // int set `ec`.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > def_.limits.max_top) {
      return failure(400, fmt::format("n lies between 1 and {}", def_.limits.max_top));
    }
  }
  const bool cached = def_.limits.top_cache.count() > 0;
  // Built from the parsed number, so "10", "010" and no `n` at all share one page.
  const std::string key = board + "/" + std::to_string(n);
  // Taken before the store is read, so a slow read counts towards the page's age and doesn't make
  // it look fresher than its data.
  const auto now = def_.now();
  if (cached) {
    if (auto page = top_cache_.find(key, now, def_.limits.top_cache)) return *page;
  }
  Result<std::vector<BoardEntry>> entries = def_.store->top(board, n);
  if (!entries) return store_failure(entries.error());
  ApiReply page = reply(200, json{{"board", board}, {"entries", entries_json(*entries)}});
  // Store errors have returned by now, so a failure is not kept and the next request asks again.
  if (cached) top_cache_.keep(key, now, page);
  return page;
}

ApiReply LeaderboardService::around(const std::string& board, const std::string& player) {
  if (!is_player_id(player)) return failure(404, "no such player");
  Result<std::vector<BoardEntry>> entries = def_.store->around(board, player, def_.limits.reach);
  if (!entries) return store_failure(entries.error());
  const auto own = std::find_if(entries->begin(), entries->end(),
                                [&](const BoardEntry& e) { return e.player == player; });
  // An id of the right form that was never registered ends here too, with the same answer as a
  // player without a score.
  if (own == entries->end()) return failure(404, "no score on this board");
  return reply(200, json{{"board", board},
                         {"player", player},
                         {"rank", own->rank},
                         {"score", own->score},
                         {"entries", entries_json(*entries)}});
}

ApiReply LeaderboardService::bests(const std::string& player) {
  if (!is_player_id(player)) return failure(404, "no such player");
  // Asked first because an empty map of bests would look the same for an unknown player and for
  // one who has yet to score.
  Result<std::optional<LeaderboardPlayer>> known = def_.store->player(player);
  if (!known) return store_failure(known.error());
  if (!*known) return failure(404, "no such player");
  // boards_ holds the boards that have a ceiling, so scores the store still keeps for other boards
  // are left out.
  Result<std::map<std::string, int64_t>> found = def_.store->bests(player, boards_);
  if (!found) return store_failure(found.error());
  return reply(200, json{{"player", player},
                         {"name", (*known)->name},
                         {"tag", (*known)->tag},
                         {"display", display_name((*known)->name, (*known)->tag)},
                         {"bests", *found}});
}

}  // namespace velora::platform
