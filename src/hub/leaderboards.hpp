// Leaderboards: scores reported by board name go to the shared leaderboard
// service (leaderboard_client.hpp) and to a local table in the data folder
// ("leaderboards.sqlite3"), which is what the overlay shows when the service
// cannot be reached.
//
//   auto& boards = engine.system<Leaderboards>();
//   boards.report_score("Leaderboard4", 41250);
//   boards.show("Leaderboard4");   // top 10, the player's rank and neighbours
//   boards.show_all();             // every titled board; a row opens its board
//
// Board names map to the services' identifiers through the settings
// (leaderboard_ids); a name without an entry is its own identifier. The
// services kit opens the boards when it initialises (services_kit.hpp); until then reports are
// dropped (logged), as a kit that is not signed in would drop them.
//
// The overlay is the node "Leaderboard" (on the canvas "LeaderboardLayer")
// with its button "Close" (Esc runs it); it pops in and out as dialogs do. Showing a board while one is shown replaces
// it. Online, "Row0"… "Row9" are the top 10 and "Near0"… the player's rank with two entries above and below; the
// player's own row carries a "You" badge. While the board loads ("Status" says "Loading…") and while it has no scores
// ("Empty"), a "Trophy" stands where the rows would. Offline the overlay says
// "offline" ("Status") and shows the local "Best" and recent scores. The
// card is as tall as what it shows, "Close" at its foot. The first time any board is opened, the canvas
// "LeaderboardName" asks for a display name first ("OK", or "Skip" for "Fan" and four digits).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/services/leaderboard_client.hpp"
#include "platform/services/leaderboards_db.hpp"
#include "platform/util/result.hpp"

namespace velora {

class Leaderboards : public platform::EngineSystem {
 public:
  static constexpr int kOverlaySortOrder = 900;  // below alerts (1000)
  static constexpr int kRecentShown = 8;
  static constexpr int kNeighboursShown = 2;  // above and below the player's own row

  explicit Leaderboards(platform::Engine& engine);
  ~Leaderboards() override;

  // Opens the boards file; a corrupt one is moved aside and started afresh,
  // one that cannot be written leaves the boards in memory for this run.
  void open(const std::filesystem::path& file);
  bool is_open() const { return static_cast<bool>(db_); }

  platform::Status report_score(std::string_view board, int64_t score);
  std::optional<platform::LeaderboardScore> best(std::string_view board) const;
  std::vector<platform::LeaderboardScore> recent(std::string_view board, int limit) const;

  // The name a board is shown under; boards appear in show_all() in the
  // order they were titled.
  void set_title(std::string board, std::string title);

  void show(std::string_view board);
  void show_all();
  bool is_showing() const { return static_cast<bool>(overlay_); }
  bool is_asking_name() const { return static_cast<bool>(name_prompt_); }
  void close();

 private:
  std::string id_of(std::string_view board) const;
  const std::string& title_of(std::string_view board) const;
  // The backdrop, the card and its title; a view lays out the rest and ends
  // with close_card(), which puts "Close" under what it laid out and sizes
  // the card to it.
  platform::Object& open_overlay(std::string_view heading);
  void close_card(platform::Object& root, float content_bottom);
  void show_board(const std::string& board);
  void show_local(platform::Object& root, std::string_view board);
  void show_remote(platform::Object& root, const platform::RemoteBoard& view);
  void ask_name(std::function<void()> then);
  void take_name(const std::string& typed);
  void refresh_on_news();

  platform::Engine& engine_;
  platform::LeaderboardClient& client_;
  std::unique_ptr<platform::LeaderboardsDb> db_;
  std::vector<std::pair<std::string, std::string>> titles_;  // board, title
  platform::Ref<platform::Object> overlay_;
  platform::Ref<platform::Object> name_prompt_;
  std::function<void()> after_name_;
  std::string shown_board_;  // empty when the overlay shows all boards
  uint64_t shown_news_ = 0;
};

}  // namespace velora
