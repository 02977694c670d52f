// The game's side of the shared leaderboards (the service of
// server/leaderboard/leaderboard_service.hpp at the setting leaderboard_url).
//
//   auto& client = engine.system<LeaderboardClient>();
//   client.report("Leaderboard4", 41250);   // queued in the store, sent when it can be
//   client.fetch("Leaderboard4");           // top 10 and the player's neighbours
//   if (client.view("Leaderboard4").state == RemoteBoard::State::Ready) …
//
// Identity: the player's display name (chosen at the first leaderboard, or
// "Fan" and four digits), then the id and token the service gives for it,
// all in the store. Before it first registers a name, the client draws a
// random registration key and saves it: a run that ends before the reply
// comes registers again with the same key and gets the same player, so a
// name is never left behind twice on the boards. The token and the key are
// secrets: the token signs each submission, and neither is logged or shown.
//
// Reports: the best unsent score of each board waits in the store
// ("LeaderboardOutbox"), so a score made offline or before a quit is sent
// on a later frame or run. One request is in flight at a time; a failure
// (no connection, 429, 5xx) waits 1, 2, 4 … 64 seconds before the next try.
// A submission is idempotent (the service keeps only a better score), so a
// retry after a lost reply never counts twice. A refusal that no retry can
// change (400, 404, 422) drops the entry; 401 means the service no longer
// knows the player, who registers again under the same name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/net/http_client.hpp"
#include "platform/services/leaderboard_replies.hpp"

namespace velora::platform {

struct RemoteBoard {
  enum class State { Loading, Ready, Offline };
  State state = State::Loading;
  std::vector<RemoteEntry> top;     // ranks 1…10
  std::vector<RemoteEntry> around;  // the player's entry and its neighbours; empty when unranked
};

class LeaderboardClient : public EngineSystem {
 public:
  static constexpr std::string_view kNameKey = "LeaderboardName";
  static constexpr std::string_view kPlayerKey = "LeaderboardPlayer";
  static constexpr std::string_view kTokenKey = "LeaderboardToken";
  static constexpr std::string_view kRegistrationKey = "LeaderboardRegistration";
  static constexpr std::string_view kOutboxKey = "LeaderboardOutbox";
  static constexpr int kTopShown = 10;
  static constexpr double kFirstRetrySeconds = 1, kLastRetrySeconds = 64;

  explicit LeaderboardClient(Engine& engine);

  // The chosen name; empty until the player has chosen or skipped.
  std::string name() const;
  bool has_name() const { return !name().empty(); }
  // `name` already keeps the service's rules (player_name.hpp).
  void choose_name(std::string_view name);
  // "Fan" and four random digits, chosen as the name.
  std::string skip_name();
  // The service's id for this player; empty until registered.
  std::string player_id() const;

  void report(std::string_view board, int64_t score);
  // Unsent bests, board → score.
  std::map<std::string, int64_t> outbox() const;

  // Asks for the board's top and the player's neighbours; view() is Loading
  // until both answered, Offline when the service could not be reached.
  void fetch(std::string_view board);
  const RemoteBoard& view(std::string_view board) const;
  // Grows each time a view changes, for overlays that redraw on news.
  uint64_t views_changed() const { return views_changed_; }

 private:
  enum class Sending { Nothing, Register, Submit };
  struct Fetch {
    HttpRequest top, around;
    RemoteBoard board;
  };

  void tick();
  void send_next();
  void on_sent();
  void on_fetched(const std::string& board, Fetch& f);
  void back_off();
  void write_outbox(const std::map<std::string, int64_t>& outbox);
  std::string api(std::string_view path) const;

  Engine& engine_;
  HttpRequest sending_;
  Sending kind_ = Sending::Nothing;
  std::string sent_board_;
  int64_t sent_score_ = 0;
  double retry_delay_ = 0;
  double next_attempt_ = 0;  // unscaled seconds
  std::map<std::string, Fetch, std::less<>> fetches_;
  uint64_t views_changed_ = 0;
};

}  // namespace velora::platform
