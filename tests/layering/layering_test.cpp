#include <gtest/gtest.h>

#include "include_rules.hpp"

namespace velora::layering {
namespace {

TEST(Layering, ModulesAreNamedByTheirFolder) {
  struct Case {
    const char* path;
    const char* module;
  };
  const Case cases[] = {
      {"src/platform/engine/engine.hpp", "platform"},
      {"src/platform/util/url.hpp", "platform/util"},
      {"src/server/content_server.cpp", "server"},
      {"src/server/leaderboard/redis_board_store.cpp", "server"},
      {"src/hub/home_control.cpp", "hub"},
      {"src/games/quiz/duel/mt_control.cpp", "games/quiz/duel"},
      {"src/games/quiz/common/quiz_look.hpp", "games/quiz/common"},
      {"src/games/arcade/vodado/heart_mem.cpp", "games/arcade/vodado"},
      {"src/games/beat/ftb_play.cpp", "games/beat"},
      {"tools/contentgen/pictures/canvas.hpp", "tools/contentgen"},
      {"src/games/quiz/stray.cpp", ""},
      {"bench/world_bench.cpp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(module_of(c.path), c.module) << c.path;
}

TEST(Layering, OnlyTheTablesArrowsAreAllowed) {
  struct Case {
    const char* from;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"src/mechanics/timer_up.cpp", "src/platform/engine/engine.hpp", true},
      {"src/platform/engine/engine.cpp", "src/core/my_utils.hpp", false},
      {"src/mechanics/timer_up.cpp", "src/core/my_utils.hpp", false},
      {"src/core/my_utils.cpp", "src/hub/home_control.hpp", false},
      {"src/core/my_utils.cpp", "src/economy/daily_mission.hpp", false},
      {"src/ads/my_ad.cpp", "src/core/my_common.hpp", true},
      {"src/ads/my_ad.cpp", "src/economy/life_manager.hpp", false},
      {"src/economy/life_manager.hpp", "src/ads/ads_network.hpp", true},
      {"src/economy/daily_display.cpp", "src/hub/home_control.hpp", false},
      {"src/hub/end_game.cpp", "src/economy/daily_mission.hpp", true},
      {"src/hub/home_layout.cpp", "src/app/screen_table.hpp", false},
      {"src/hub/home_layout.cpp", "src/games/beat/ftb_play.hpp", false},
      {"src/games/quiz/duel/mt_layout.cpp", "src/games/quiz/common/quiz_look.hpp", true},
      {"src/games/quiz/duel/mt_layout.cpp", "src/games/quiz/durozez_orud/rv_control.hpp", false},
      {"src/games/quiz/duel/mt_layout.cpp", "src/games/arcade/common/arcade_look.hpp", false},
      {"src/games/arcade/vodado/vodado_layout.cpp", "src/games/arcade/common/arcade_look.hpp", true},
      {"src/games/arcade/vodado/vodado_layout.cpp", "src/games/arcade/dedu_vor/jt_control.hpp", false},
      {"src/games/arcade/vodado/vodado_layout.cpp", "src/hub/end_game.hpp", true},
      {"src/games/beat/ftb_play.cpp", "src/games/arcade/common/arcade_look.hpp", false},
      {"src/games/beat/ftb_play.cpp", "src/games/puzzle/enl_play.hpp", false},
      {"src/games/quiz/common/quiz_look.cpp", "src/games/quiz/zure_vuzuv/name_control.hpp", false},
      {"src/games/quiz/common/quiz_look.cpp", "src/hub/end_game.hpp", true},
      {"src/games/puzzle/enl_play.cpp", "src/app/app.hpp", false},
      {"src/app/screen_table.cpp", "src/games/puzzle/puzzle_layout.hpp", true},
      {"tools/contentgen/texts/lists.cpp", "src/core/velora_tables.hpp", true},
      {"tools/contentgen/pictures/puzzle_photos.hpp", "src/games/puzzle/puzzle_levels.hpp", true},
      {"tools/contentgen/texts/lists.cpp", "tools/contentgen/texts/texts.hpp", true},
      {"tools/contentgen/output.hpp", "src/platform/util/result.hpp", true},
      {"tools/contentgen/texts/lists.cpp", "src/core/my_utils.hpp", false},
      {"tools/contentgen/texts/lists.cpp", "src/platform/net/net.hpp", false},
      {"tools/contentgen/texts/lists.cpp", "src/games/puzzle/enl_play.hpp", false},
      {"src/widgets/button.cpp", "src/platform/ui/layout.hpp", false},
      {"src/server/content_server.cpp", "src/platform/util/url.hpp", true},
      {"src/server/leaderboard/leaderboard_service.cpp", "src/server/api_route.hpp", true},
      {"src/server/content_server.cpp", "src/platform/resources/resources.hpp", false},
      {"src/server/leaderboard/open_leaderboard_service.hpp", "src/platform/settings/settings.hpp", false},
      {"src/server/leaderboard/sqlite_board_store.cpp", "src/platform/store/store_database.hpp", false},
      {"src/server/content_server.cpp", "src/core/my_utils.hpp", false},
      {"src/platform/util/url.cpp", "src/platform/net/http_client.hpp", false},
      {"src/platform/util/signature.cpp", "src/server/leaderboard/server_key.hpp", false},
      {"src/platform/net/http_client.cpp", "src/platform/util/url.hpp", true},
      {"src/platform/settings/settings.hpp", "src/server/content_server.hpp", false},
      {"src/platform/services/leaderboard_client.cpp", "src/server/leaderboard/leaderboard_service.hpp", false},
      {"src/hub/end_game.cpp", "src/platform/util/result.hpp", true},
      {"src/hub/end_game.cpp", "src/server/content_server.hpp", false},
      {"src/app/app.cpp", "src/server/content_server.hpp", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!forbidden(c.from, c.target).has_value(), c.allowed) << c.from << " -> " << c.target;
  }
}

TEST(Layering, EveryIncludeOfTheTreeFollowsTheArrows) {
  const TreeReport report = check_tree(VELORA_SOURCE_DIR);
  ASSERT_GT(report.includes_checked, 0) << "no include of ours found under " << VELORA_SOURCE_DIR;
  for (const Violation& v : report.violations) {
    ADD_FAILURE_AT(v.file.c_str(), v.line) << "#include \"" << v.include << "\": " << v.reason;
  }
}

}  // namespace
}  // namespace velora::layering
