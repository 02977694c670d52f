// Local leaderboards: scores reported by board name, kept in the data folder
// ("leaderboards.sqlite3"), shown as an overlay above the screen.
//
//   auto& boards = engine.system<Leaderboards>();
//   boards.report_score("Leaderboard4", 41250);
//   boards.show("Leaderboard4");   // the player's best and recent scores
//   boards.show_all();             // every titled board
//
// Board names map to the services' identifiers through the settings
// (leaderboard_ids); a name without an entry is its own identifier. The
// services kit opens the boards when it initialises; until then reports are
// dropped (logged), as a kit that is not signed in would drop them.
//
// The overlay is the canvas "Leaderboard" with its button "Close" (Esc runs
// it). Showing a board while one is shown replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/services/leaderboards_db.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class Leaderboards : public EngineSystem {
 public:
  static constexpr int kOverlaySortOrder = 900;  // below alerts (1000)
  static constexpr int kRecentShown = 8;

  explicit Leaderboards(Engine& engine);
  ~Leaderboards() override;

  // Opens the boards file; a corrupt one is moved aside and started afresh,
  // one that cannot be written leaves the boards in memory for this run.
  void open(const std::filesystem::path& file);
  bool is_open() const { return static_cast<bool>(db_); }

  Status report_score(std::string_view board, int64_t score);
  std::optional<LeaderboardScore> best(std::string_view board) const;
  std::vector<LeaderboardScore> recent(std::string_view board, int limit) const;

  // The name a board is shown under; boards appear in show_all() in the
  // order they were titled.
  void set_title(std::string board, std::string title);

  void show(std::string_view board);
  void show_all();
  bool is_showing() const { return static_cast<bool>(overlay_); }
  void close();

 private:
  std::string id_of(std::string_view board) const;
  const std::string& title_of(std::string_view board) const;
  Object& open_overlay(std::string_view heading);

  Engine& engine_;
  std::unique_ptr<LeaderboardsDb> db_;
  std::vector<std::pair<std::string, std::string>> titles_;  // board, title
  Ref<Object> overlay_;
};

}  // namespace velora::platform
