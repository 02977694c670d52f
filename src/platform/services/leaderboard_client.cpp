/*
 * Keeps the player's leaderboard identity and unsent best scores in the store and trades them with
 * the service over HTTP, driven by a hook in the input phase. report() writes a score to the
 * outbox; tick() sends it through send_next(), which registers first when no id or token is held,
 * and on_sent() clears the entry, updates the identity or sets a delay. Board views run beside
 * this on their own requests, from fetch() to on_fetched(). sending_ and kind_ describe the single
 * outgoing post.
 */
#include "platform/services/leaderboard_client.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/services/net.hpp"
#include "platform/services/services.hpp"
#include "platform/store/store.hpp"
#include "platform/util/signature.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

// A request that was never made counts as answered, so a player without an id waits only for the
// top list.
bool answered(const HttpRequest& r) { return !r.valid() || r.done(); }

// Replies are read on the network's worker: the frame gets plain entries.
TextReply board_page() {
  return {.max_bytes = kBoardPageMaxBytes,
          .read = [](std::string_view reply) -> std::any { return board_entries_of(reply); }};
}

std::vector<RemoteEntry> entries_of(const HttpRequest& page) {
  const auto* entries = page.reply<std::vector<RemoteEntry>>();
  return entries ? *entries : std::vector<RemoteEntry>{};
}

constexpr size_t kRegistrationBytes = 16;

}  // namespace

LeaderboardClient::LeaderboardClient(Engine& engine) : engine_(engine) {
  engine_.system<Net>();  // drained first, so replies are seen the frame they arrive
  engine_.add_phase_hook(Phase::Input, [this] { tick(); });
}

std::string LeaderboardClient::name() const { return engine_.store().get_string(kNameKey, ""); }
std::string LeaderboardClient::player_id() const { return engine_.store().get_string(kPlayerKey, ""); }

void LeaderboardClient::choose_name(std::string_view name) {
  Store& store = engine_.store();
  store.set_string(kNameKey, name);
  // A new name is a new player on the boards.
  store.remove(kPlayerKey);
  store.remove(kTokenKey);
  // The service gives the same player back for a known key, so the old key has to go too. The
  // outbox stays, and its scores go to the new player.
  store.remove(kRegistrationKey);
  if (auto saved = store.save(); !saved) spdlog::error("leaderboards: {}", saved.error());
}

std::string LeaderboardClient::skip_name() {
  const std::string name = fmt::format("Fan{:04}", engine_.random().range(0, 10000));
  choose_name(name);
  return name;
}

std::map<std::string, int64_t> LeaderboardClient::outbox() const {
  // Parsing without exceptions turns damaged text into a value that is not an object, and so into
  // an empty outbox.
  const json j = json::parse(engine_.store().get_string(kOutboxKey, "{}"), nullptr, false);
  std::map<std::string, int64_t> out;
  if (!j.is_object()) return out;
  for (const auto& [board, score] : j.items()) {
    if (score.is_number_integer()) out[board] = score.get<int64_t>();
  }
  return out;
}

void LeaderboardClient::write_outbox(const std::map<std::string, int64_t>& outbox) {
  Store& store = engine_.store();
  // send_next() tests for the key alone, so an emptied outbox is removed rather than stored as {}.
  if (outbox.empty()) store.remove(kOutboxKey);
  else store.set_string(kOutboxKey, json(outbox).dump());
  if (auto saved = store.save(); !saved) spdlog::error("leaderboards: {}", saved.error());
}

void LeaderboardClient::report(std::string_view board, int64_t score) {
  std::map<std::string, int64_t> pending = outbox();
  auto [it, added] = pending.emplace(std::string(board), score);
  // Only a better score gets past: with 41250 waiting, 40000 changes nothing and leaves the retry
  // delay alone, while 50000 replaces it.
  if (!added && it->second >= score) return;
  it->second = score;
  write_outbox(pending);
  next_attempt_ = 0;  // news: try now, whatever the last failure
  retry_delay_ = 0;
}

// Strips trailing slashes from the setting, since the paths bring their own leading one.
std::string LeaderboardClient::api(std::string_view path) const {
  std::string base = engine_.services().settings().leaderboard_url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path);
}

void LeaderboardClient::fetch(std::string_view board) {
  // Entries are created here and not erased, so references from view() remain good. Until the new
  // reply is in, the old lists stay readable under the Loading state.
  Fetch& f = fetches_[std::string(board)];
  Net& net = engine_.system<Net>();
  f.board.state = RemoteBoard::State::Loading;
  f.top = net.get_text(api(fmt::format("/boards/{}/top?n={}", board, kTopShown)), board_page());
  const std::string me = player_id();
  f.around = me.empty() ? HttpRequest()
                        : net.get_text(api(fmt::format("/boards/{}/players/{}", board, me)), board_page());
  // Refused at once (offline, no service address): the overlay need not wait a frame.
  if (answered(f.top) && answered(f.around)) return on_fetched(std::string(board), f);
  ++views_changed_;
}

const RemoteBoard& LeaderboardClient::view(std::string_view board) const {
  static const RemoteBoard kNotAsked{RemoteBoard::State::Offline, {}, {}};
  auto found = fetches_.find(board);
  return found == fetches_.end() ? kNotAsked : found->second.board;
}

void LeaderboardClient::tick() {
  for (auto& [board, f] : fetches_) {
    if (f.board.state == RemoteBoard::State::Loading && answered(f.top) && answered(f.around)) on_fetched(board, f);
  }
  if (sending_.valid()) {
    // Nothing new goes out before the reply is in. After on_sent() the code falls through, so with
    // next_attempt_ at 0 the next score leaves in the same frame.
    if (!sending_.done()) return;
    on_sent();
  }
  if (engine_.clock().unscaled_time() >= next_attempt_) send_next();
}

void LeaderboardClient::on_fetched(const std::string& board, Fetch& f) {
  // The top list alone decides the state. When it fails, lists from an earlier fetch are left in
  // place and only the state says Offline.
  if (!f.top.ok()) {
    f.board.state = RemoteBoard::State::Offline;
  } else {
    f.board.state = RemoteBoard::State::Ready;
    f.board.top = entries_of(f.top);
    // 404: the player has no score there yet; anything else leaves the neighbours out.
    f.board.around = entries_of(f.around);
  }
  spdlog::debug("leaderboards: {} is {}", board, f.board.state == RemoteBoard::State::Ready ? "in" : "offline");
  f.top = {};
  f.around = {};
  ++views_changed_;
}

void LeaderboardClient::send_next() {
  // Every idle frame comes here: an empty outbox is an absent key, found without allocating.
  if (!engine_.store().has(kOutboxKey)) return;
  const std::map<std::string, int64_t> pending = outbox();
  if (pending.empty()) return;
  Net& net = engine_.system<Net>();
  const std::string me = player_id(), token = engine_.store().get_string(kTokenKey, "");
  // A submission needs the id and is signed with the token, so registration comes first; the score
  // stays in the outbox for a later call.
  if (me.empty() || token.empty()) {
    const std::string chosen = name();
    if (chosen.empty()) return;  // the first leaderboard the player opens asks for a name
    Store& store = engine_.store();
    std::string registration = store.get_string(kRegistrationKey, "");
    if (registration.empty()) {
      // Saved before it is sent, or a run that ends before the reply would
      // leave one more player behind.
      registration = random_hex(kRegistrationBytes);
      store.set_string(kRegistrationKey, registration);
      if (auto saved = store.save(); !saved) spdlog::error("leaderboards: {}", saved.error());
    }
    kind_ = Sending::Register;
    sending_ = net.post_text(api("/players"), json{{"name", chosen}, {"registration", registration}}.dump(),
                             {"Content-Type: application/json"},
                             {.max_bytes = kRegistrationMaxBytes,
                              .read = [](std::string_view reply) -> std::any { return registered_player_of(reply); }});
    return;
  }
  const auto& [board, score] = *pending.begin();
  // Built once, because the signature must cover the very bytes that are posted.
  const std::string body = json{{"player", me}, {"board", board}, {"score", score}}.dump();
  kind_ = Sending::Submit;
  // Remembered because report() may raise the outbox entry while the post is under way.
  sent_board_ = board;
  sent_score_ = score;
  sending_ = net.post_text(
      api(fmt::format("/boards/{}/scores", board)), body,
      {"Content-Type: application/json", fmt::format("{}: {}", kSignatureHeader, hmac_sha256_hex(token, body))},
      {.max_bytes = kRegistrationMaxBytes, .read = [](std::string_view) -> std::any { return true; }});
}

void LeaderboardClient::on_sent() {
  const HttpRequest reply = std::move(sending_);
  const long status = reply.status();
  Store& store = engine_.store();
  if (kind_ == Sending::Register) {
    const auto* read = reply.reply<std::optional<RegisteredPlayer>>();
    if (read && *read) {
      const RegisteredPlayer& player = **read;
      store.set_string(kPlayerKey, player.player);
      store.set_string(kTokenKey, player.token);
      store.set_string(kNameKey, player.name.empty() ? name() : player.name);
      if (auto saved = store.save(); !saved) spdlog::error("leaderboards: {}", saved.error());
      spdlog::info("leaderboards: playing as {}", player.display);
      retry_delay_ = 0;
      next_attempt_ = 0;
      return;
    }
    if (status == 422) {
      spdlog::warn("leaderboards: the service refused the name; playing as a fan instead");
      // This also drops the registration key, so the next attempt is a fresh registration.
      // next_attempt_ is not moved, so it goes out without a delay.
      skip_name();
      return;
    }
    return back_off();
  }
  if (reply.ok() || status == 400 || status == 404 || status == 422) {
    if (!reply.ok()) spdlog::warn("leaderboards: the service refused {} on {} ({})", sent_score_, sent_board_, status);
    std::map<std::string, int64_t> pending = outbox();
    auto it = pending.find(sent_board_);
    // If 50000 was reported while 41250 was on its way, the entry stays and goes out later; it is
    // erased only when no better than the score sent.
    if (it != pending.end() && it->second <= sent_score_) pending.erase(it);
    write_outbox(pending);
    retry_delay_ = 0;
    next_attempt_ = 0;
    // A board on show gets the new rank.
    if (reply.ok() && fetches_.count(sent_board_)) fetch(sent_board_);
    return;
  }
  if (status == 401) {
    spdlog::warn("leaderboards: the service does not know this player; registering again");
    // The registration key stays: after a new server key, registering with it
    // gives the same player a new token.
    store.remove(kPlayerKey);
    store.remove(kTokenKey);
  }
  // After a 401 the score is still in the outbox, and with no id held the next try registers
  // before sending it.
  back_off();
}

void LeaderboardClient::back_off() {
  // Zero marks a fresh start, set by a settled request or a new best. Doubling 64 would give 128,
  // which is capped back to 64.
  retry_delay_ = retry_delay_ == 0 ? kFirstRetrySeconds : std::min(retry_delay_ * 2, kLastRetrySeconds);
  next_attempt_ = engine_.clock().unscaled_time() + retry_delay_;
  spdlog::debug("leaderboards: service unreachable; next try in {} s", retry_delay_);
}

}  // namespace velora::platform
