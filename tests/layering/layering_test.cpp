/*
 * Tests the include rules at three levels: placing and judging single paths, parsing small tables,
 * and checking whole trees. The path tests use the project's real module table, so a change of
 * src/modules.txt can call for a change of the cases here. A temporary tree with planted faults
 * shows that the checker finds them at the right lines, and the last test runs the same checker
 * over the real sources, where anything it reports is a failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "include_rules.hpp"

namespace velora::layering {
namespace {
namespace fs = std::filesystem;

const fs::path kSource = VELORA_SOURCE_DIR;

// The table is read once, on first use, and shared by the tests. If it cannot be read, the failure
// is recorded in the test that asked first and the later ones work with an empty table.
const ModuleTable& real_table() {
  static const ModuleTable table = [] {
    std::string error;
    auto read = ModuleTable::read(kSource / "src" / "modules.txt", &error);
    // ADD_FAILURE and not ASSERT: the fatal form returns without a value, which a lambda returning
    // a table does not allow.
    if (!read) ADD_FAILURE() << "src/modules.txt: " << error;
    return read.value_or(ModuleTable{});
  }();
  return table;
}

// Placing a path is pure text work on the table, so the paths in the cases need not exist on disk.
TEST(Layering, ModulesAreNamedByTheirFolder) {
  struct Case {
    const char* path;
    const char* module;
    const char* folder;
  };
  // platform/engine and platform/time are both the module engine but keep their own folder names,
  // while for a game the module and the folder are the same. The last three lie in no module: a
  // file beside the games, a folder without a row, and a path outside src/ and tools/.
  const Case cases[] = {
      {"src/platform/engine/engine.hpp", "engine", "platform/engine"},
      {"src/platform/engine/sequence.hpp", "engine", "platform/engine"},
      {"src/platform/time/clock.hpp", "engine", "platform/time"},
      {"src/platform/util/url.hpp", "util", "platform/util"},
      {"src/platform/render/renderer.cpp", "backend", "platform/render"},
      {"src/platform/backend/sdl_clipboard.cpp", "backend", "platform/backend"},
      {"src/platform/audio/sdl_mixer.cpp", "backend", "platform/audio"},
      {"src/platform/tween/dialog_motion.hpp", "world", "platform/tween"},
      {"src/platform/focus/focus.cpp", "input", "platform/focus"},
      {"src/platform/net/http_client.cpp", "net_client", "platform/net"},
      {"src/platform/window/window.cpp", "window", "platform/window"},
      {"src/server/content_server.cpp", "server", "server"},
      {"src/server/leaderboard/redis_board_store.cpp", "server", "server"},
      {"src/hub/home_control.cpp", "hub", "hub"},
      {"src/games/quiz/duel/mt_control.cpp", "games/quiz/duel", "games/quiz/duel"},
      {"src/games/quiz/common/quiz_look.hpp", "games/quiz/common", "games/quiz/common"},
      {"src/games/arcade/vodado/heart_mem.cpp", "games/arcade/vodado", "games/arcade/vodado"},
      {"src/games/beat/ftb_play.cpp", "games/beat", "games/beat"},
      {"tools/contentgen/pictures/canvas.hpp", "tools/contentgen", "tools/contentgen"},
      {"src/games/quiz/stray.cpp", "", ""},
      {"src/widgets/button.cpp", "", ""},
      {"bench/world_bench.cpp", "", ""},
  };
  for (const Case& c : cases) {
    const auto place = place_of(real_table(), c.path);
    // A path without a place compares as the empty string, which is how the cases write "in no
    // module".
    EXPECT_EQ(place ? place->module : "", c.module) << c.path;
    EXPECT_EQ(place ? place->folder : "", c.folder) << c.path;
  }
}

// Covers the arrows of the table from both ends, as a lower layer that reaches up must be refused
// even where the way down is allowed.
TEST(Layering, OnlyTheTablesArrowsAreAllowed) {
  struct Case {
    const char* from;
    const char* target;
    bool allowed;
  };
  // Several cases come in pairs that differ in one point. A quiz game may use games/quiz/common
  // but not another quiz game nor games/arcade/common, and the common folder may not reach back
  // into a game. The generator reads puzzle_levels.hpp, but not enl_play.hpp from the same folder.
  const Case cases[] = {
      {"src/mechanics/timer_up.cpp", "src/platform/engine/engine.hpp", true},
      {"src/platform/engine/engine.cpp", "src/core/my_utils.hpp", false},
      {"src/mechanics/timer_up.cpp", "src/core/my_utils.hpp", false},
      {"src/core/my_utils.cpp", "src/hub/home_control.hpp", false},
      {"src/core/my_utils.cpp", "src/economy/daily_mission.hpp", false},
      {"src/ads/my_ad.cpp", "src/core/my_common.hpp", true},
      {"src/ads/my_ad.cpp", "src/economy/life_manager.hpp", false},
      {"src/ads/my_ad.cpp", "src/mechanics/timer_up.hpp", false},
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
      {"src/games/quiz/common/quiz_look.cpp", "src/games/arcade/common/arcade_look.hpp", false},
      {"src/games/quiz/common/quiz_look.cpp", "src/hub/end_game.hpp", true},
      {"src/games/puzzle/enl_play.cpp", "src/app/app.hpp", false},
      {"src/app/screen_table.cpp", "src/games/puzzle/puzzle_layout.hpp", true},
      {"src/app/app.cpp", "src/platform/script/script.hpp", true},
      {"tools/contentgen/texts/lists.cpp", "src/core/velora_tables.hpp", true},
      {"tools/contentgen/pictures/puzzle_photos.hpp", "src/games/puzzle/puzzle_levels.hpp", true},
      {"tools/contentgen/texts/lists.cpp", "tools/contentgen/texts/texts.hpp", true},
      {"tools/contentgen/output.hpp", "src/platform/util/result.hpp", true},
      {"tools/contentgen/texts/lists.cpp", "src/core/my_utils.hpp", false},
      {"tools/contentgen/texts/lists.cpp", "src/platform/net/http_client.hpp", false},
      {"tools/contentgen/texts/lists.cpp", "src/games/puzzle/enl_play.hpp", false},
      {"src/widgets/button.cpp", "src/platform/ui/layout.hpp", false},
      {"src/hub/home_layout.cpp", "src/widgets/button.hpp", false},
      // The server: the shared util and nothing else of the platform.
      {"src/server/content_server.cpp", "src/platform/util/url.hpp", true},
      {"src/server/leaderboard/leaderboard_service.cpp", "src/server/api_route.hpp", true},
      {"src/server/content_server.cpp", "src/platform/resources/resources.hpp", false},
      {"src/server/leaderboard/open_leaderboard_service.hpp", "src/platform/settings/settings.hpp", false},
      {"src/server/leaderboard/sqlite_board_store.cpp", "src/platform/store/store_database.hpp", false},
      {"src/server/content_server.cpp", "src/platform/engine/engine.hpp", false},
      {"src/server/content_server.cpp", "src/core/my_utils.hpp", false},
      {"src/platform/util/url.cpp", "src/platform/net/http_client.hpp", false},
      {"src/platform/util/signature.cpp", "src/server/leaderboard/server_key.hpp", false},
      {"src/platform/settings/settings.hpp", "src/server/content_server.hpp", false},
      {"src/platform/services/leaderboard_client.cpp", "src/server/leaderboard/leaderboard_service.hpp", false},
      {"src/hub/end_game.cpp", "src/platform/util/result.hpp", true},
      {"src/hub/end_game.cpp", "src/server/content_server.hpp", false},
      {"src/app/app.cpp", "src/server/content_server.hpp", true},
      // The platform's libraries, each on the ones below it only.
      {"src/platform/engine/engine.hpp", "src/platform/engine/sequence.hpp", true},
      {"src/platform/engine/component.hpp", "src/platform/random/random.hpp", true},
      {"src/platform/engine/engine.cpp", "src/platform/ui/button.hpp", false},
      {"src/platform/engine/engine.cpp", "src/platform/store/store.hpp", false},
      {"src/platform/store/store.cpp", "src/platform/engine/engine.hpp", false},
      {"src/platform/settings/settings_file.cpp", "src/platform/store/corrupt_file.hpp", true},
      {"src/platform/ui/button.cpp", "src/platform/engine/object.hpp", true},
      {"src/platform/ui/button.cpp", "src/platform/input/input.hpp", false},
      {"src/platform/ui/layout.cpp", "src/platform/tween/tween.hpp", false},
      {"src/platform/ui/layout.cpp", "src/platform/render/renderer.hpp", false},
      {"src/platform/render/renderer.cpp", "src/platform/ui/ui_walk.hpp", true},
      {"src/platform/render/renderer.cpp", "src/platform/world/camera.hpp", false},
      {"src/platform/render/renderer.cpp", "src/platform/input/input.hpp", false},
      {"src/platform/audio/audio_system.cpp", "src/platform/focus/focus.hpp", false},
      {"src/platform/world/world_renderer.cpp", "src/platform/render/renderer.hpp", true},
      {"src/platform/world/camera.cpp", "src/platform/input/input.hpp", false},
      {"src/platform/tween/tween.cpp", "src/platform/world/transform.hpp", true},
      {"src/platform/input/tap_spot.cpp", "src/platform/world/camera.hpp", true},
      {"src/platform/focus/focus.cpp", "src/platform/audio/audio_system.hpp", true},
      {"src/platform/input/input.cpp", "src/platform/services/services.hpp", false},
      {"src/platform/net/http_client.hpp", "src/platform/render/runtime_image.hpp", true},
      {"src/platform/net/http_client.hpp", "src/platform/settings/settings.hpp", true},
      {"src/platform/net/http_client.cpp", "src/platform/util/url.hpp", true},
      {"src/platform/net/cloud_storage.cpp", "src/platform/services/services.hpp", false},
      {"src/platform/net/http_client.cpp", "src/platform/ui/layout.hpp", false},
      {"src/platform/services/net.cpp", "src/platform/net/http_client.hpp", true},
      {"src/platform/services/alerts.cpp", "src/platform/tween/dialog_motion.hpp", true},
      {"src/platform/services/services.cpp", "src/platform/window/window.hpp", false},
      {"src/platform/window/window.cpp", "src/platform/services/services.hpp", true},
      {"src/platform/window/window.cpp", "src/platform/script/script.hpp", false},
      {"src/platform/script/script.cpp", "src/platform/input/input.hpp", true},
      {"src/hub/settings_control.cpp", "src/platform/window/window.hpp", true},
      {"src/hub/home_control.cpp", "src/platform/script/script.hpp", false},
      {"src/games/beat/ftb_play.cpp", "src/platform/script/script.hpp", false},
  };
  for (const Case& c : cases) {
    // Compares the verdict alone; the wording of a refusal is checked on the planted tree further
    // down.
    EXPECT_EQ(!forbidden(real_table(), c.from, c.target).has_value(), c.allowed) << c.from << " -> " << c.target;
  }
}

// The right to include SDL hangs on the flag of the row that rules the file, not on the layer it
// lies in or on the file's name.
TEST(Layering, OnlyTheBackendAndTheAppIncludeSdl) {
  struct Case {
    const char* file;
    bool allowed;
  };
  // platform/render/sdl_window.cpp may include SDL while platform/window/window.cpp may not, since
  // the two folders belong to different rows.
  const Case cases[] = {
      {"src/platform/render/renderer.cpp", true},
      {"src/platform/audio/sdl_mixer.cpp", true},
      {"src/platform/render/sdl_window.cpp", true},
      {"src/platform/backend/sdl_keys.cpp", true},
      {"src/platform/window/window.cpp", false},
      {"src/app/app.cpp", true},
      {"src/platform/ui/button.cpp", false},
      {"src/platform/engine/engine.cpp", false},
      {"src/platform/world/world_renderer.cpp", false},
      {"src/platform/services/alerts.cpp", false},
      {"src/platform/util/url.cpp", false},
      {"src/server/content_server.cpp", false},
      {"src/hub/home_layout.cpp", false},
      {"src/games/arcade/vodado/vodado_layout.cpp", false},
      // The tools are programs of their own, outside the game's layers.
      {"tools/contentgen/pictures/canvas.cpp", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!forbidden_sdl(real_table(), c.file).has_value(), c.allowed) << c.file;
  }
}

// Feeds small tables to the parser and compares the whole error text, so a change of the wording
// in the parser has to be made here too.
TEST(Layering, TheTableIsReadOrRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;  // empty when the table reads
  };
  // Unknown names in the includes are found after all lines have been read, so that one message
  // carries no line number. "library a x" fails on its shape, having one cell and three words
  // before the first bar. The newline at the end of each text adds an empty last line, which the
  // parser skips.
  const Case cases[] = {
      {"library a | x |\nlibrary b | y | a | sdl\n", ""},
      {"library a | x |\ngroup g | a\nlibrary b | y | g\n", ""},
      {"library a | x | nobody\n", "a names nobody, which is no module or group"},
      {"library a | x |\nlibrary a | y |\n", "line 2: a is listed twice"},
      {"library a | | \n", "line 1: a has no folder"},
      {"library a | x | | fast\n", "line 1: unknown flag fast"},
      {"modul a | x |\n", "line 1: a row starts with library or group, not modul"},
      {"library a x\n", "line 1: library NAME | FOLDERS | MAY INCLUDE | FLAGS"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case: a parse that succeeds leaves it empty, which is what the good
    // cases expect.
    std::string error;
    const auto table = ModuleTable::parse(c.text, &error);
    EXPECT_EQ(table.has_value(), std::string(c.error).empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Looks for circles in the real table, then in a planted one, so that an empty result in the first
// half means something.
TEST(Layering, TheTableHasNoCircle) {
  for (const auto& circle : table_circles(real_table())) {
    std::string names;
    for (const std::string& name : circle) names += " " + name;
    // One failure for each circle, without stopping, so a run lists them all.
    ADD_FAILURE() << "src/modules.txt: these modules include each other around a circle:" << names;
  }
  // a includes c, c includes b and b includes a, which closes the circle. d includes everything
  // through "*" and must not appear in the result.
  const auto planted = ModuleTable::parse(
      "library a | x | c\nlibrary b | y | a\nlibrary c | z | b\nlibrary d | w | *\n");
  ASSERT_TRUE(planted.has_value());
  // The names are expected in sorted order and not in the order of the arrows, because the search
  // sorts the members of each circle.
  EXPECT_EQ(table_circles(*planted), (std::vector<std::vector<std::string>>{{"a", "b", "c"}}))
      << "a circle planted in a table is not found";
}

// A small tree beside the real table, with one fault planted per file.
class PlantedTree : public ::testing::Test {
 protected:
  // The process id keeps test programs that run at the same time apart, and the first removal
  // clears what an earlier run with the same id may have left. The src folder has to exist before
  // the copy, since copy_file creates no folders.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("velora-layering-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "src");
    fs::copy_file(kSource / "src" / "modules.txt", root_ / "src" / "modules.txt");
  }
  void TearDown() override { fs::remove_all(root_); }
  // Makes the parent folders first, as an output stream cannot create them. The temporary stream
  // closes at the end of the statement, so the checker later reads the complete file.
  void plant(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::trunc) << text;
  }
  fs::path root_;
};

// Plants allowed and forbidden includes side by side and expects the forbidden ones alone, each
// with its file, line and written path.
TEST_F(PlantedTree, EachPlantedFaultIsReportedAtItsLine) {
  // These three headers are here to be included. An include that resolves to no file is skipped,
  // so without them the faults below would go unnoticed.
  plant("src/platform/input/input.hpp", "#pragma once\n");
  plant("src/platform/ui/graphic.hpp", "#pragma once\n");
  plant("src/platform/services/services.hpp", "#pragma once\n");
  // Both includes must pass, which shows that the checker does not simply report any use of SDL or
  // any include that crosses modules.
  plant("src/platform/render/renderer.cpp",
        "#include <SDL2/SDL.h>\n#include \"platform/ui/graphic.hpp\"\n");  // allowed: the backend draws the ui
  plant("src/platform/ui/button.cpp", "// a button\n#include \"platform/input/input.hpp\"\n");  // ui below input
  plant("src/platform/ui/slider.cpp", "#include <SDL2/SDL_keycode.h>\n");  // SDL outside the backend
  plant("src/platform/net/net_faults.cpp", "\n\n#include \"platform/services/services.hpp\"\n");  // net below services
  plant("src/hub/home_layout.cpp", "#include <SDL2/SDL.h>\n");
  // Two folders of one library around a circle.
  plant("src/platform/math/vec.hpp", "#include \"platform/time/clock.hpp\"\n");
  // Both headers belong to engine, so neither include is a violation; the fault appears among the
  // folder circles alone.
  plant("src/platform/time/clock.hpp", "#include \"platform/math/vec.hpp\"\n");

  const TreeReport report = check_tree(root_);
  struct Expected {
    const char* file;
    int line;
    const char* include;
  };
  // Listed in the order of the sorted paths, which is how the checker reports them, and not in the
  // order of planting: hub comes first, then platform/net, then platform/ui.
  const Expected expected[] = {
      {"src/hub/home_layout.cpp", 1, "SDL2/SDL.h"},
      {"src/platform/net/net_faults.cpp", 3, "platform/services/services.hpp"},
      {"src/platform/ui/button.cpp", 2, "platform/input/input.hpp"},
      {"src/platform/ui/slider.cpp", 1, "SDL2/SDL_keycode.h"},
  };
  // Has to be fatal, because the loop reads the violations by index and would run past the end of
  // a shorter list.
  ASSERT_EQ(report.violations.size(), std::size(expected)) << "the planted faults, and nothing else, are reported";
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.violations[i].file, expected[i].file) << "violation " << i;
    EXPECT_EQ(report.violations[i].line, expected[i].line) << expected[i].file;
    EXPECT_EQ(report.violations[i].include, expected[i].include) << expected[i].file;
  }
  // Index 2 is button.cpp. The reason names the modules, ui and input, not the folders platform/ui
  // and platform/input.
  EXPECT_EQ(report.violations[2].reason, "ui may not include input");
  EXPECT_EQ(report.folder_circles, (std::vector<std::vector<std::string>>{{"platform/math", "platform/time"}}))
      << "the planted circle between math and time, both of the engine, is not found";
}

// Applies the rules to the project itself, reporting all faults of a run together.
TEST(Layering, EveryIncludeOfTheTreeFollowsTheArrows) {
  const TreeReport report = check_tree(VELORA_SOURCE_DIR);
  // A wrong root would give a report without violations and pass unseen, so at least one resolved
  // include is required.
  ASSERT_GT(report.includes_checked, 0) << "no include of ours found under " << VELORA_SOURCE_DIR;
  for (const Violation& v : report.violations) {
    // The failure is placed at the file and line of the include, so test output leads straight to
    // it and not to this loop.
    ADD_FAILURE_AT(v.file.c_str(), v.line) << "#include \"" << v.include << "\": " << v.reason;
  }
  for (const auto& circle : report.folder_circles) {
    std::string arrows;
    for (const Arrow& arrow : report.folder_arrows) {
      // Keeps the arrows with both ends inside the circle. For platform/math and platform/time
      // that would be the two arrows between them, without those leading elsewhere; the example of
      // each names an include that could be cut.
      if (std::count(circle.begin(), circle.end(), arrow.from) && std::count(circle.begin(), circle.end(), arrow.to)) {
        arrows += "\n  " + arrow.from + " -> " + arrow.to + " (" + arrow.example + ")";
      }
    }
    ADD_FAILURE() << "these folders include each other around a circle:" << arrows;
  }
}

}  // namespace
}  // namespace velora::layering
