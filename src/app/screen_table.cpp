/*
 * Ties each screen's name to the function that builds it and to what happens when the program
 * loses focus. A game's number is its index in kGameScreens, and both its screen name and the
 * reverse lookup are derived from that index, so the order of the array is significant. The faded
 * table is made from the plain one, which keeps the two in step.
 */
#include "app/screen_table.hpp"

#include <iterator>
#include <string>

#include "core/my_utils.hpp"
#include "core/screen_fade.hpp"
#include "core/sound_board.hpp"
#include "games/arcade/dedu_vor/dedu_vor_layout.hpp"
#include "games/arcade/duduvi_ruri/duduvi_ruri_layout.hpp"
#include "games/arcade/ro_dav_ezid/ro_dav_ezid_layout.hpp"
#include "games/arcade/rure_vazo_zid_edora/rure_vazo_zid_edora_layout.hpp"
#include "games/arcade/vodado/vodado_layout.hpp"
#include "games/beat/zivo_ruv_aved_layout.hpp"
#include "games/puzzle/enl_edit_layout.hpp"
#include "games/puzzle/puzzle_layout.hpp"
#include "games/quiz/duel/mt_layout.hpp"
#include "games/quiz/durozez_orud/rv_layout.hpp"
#include "games/quiz/vadez_ez_evav/wh_layout.hpp"
#include "games/quiz/vora_zazer/song_layout.hpp"
#include "games/quiz/zure_vuzuv/name_layout.hpp"
#include "games/quiz/zuvev_araririz/cocktail_layout.hpp"
#include "hub/home_item.hpp"
#include "hub/home_layout.hpp"
#include "hub/settings_layout.hpp"

namespace velora::app {
namespace {
// Every game's screen by game number: "GM0" … "GM11".
const platform::ScreenBuilder kGameScreens[] = {
    build_rure_vazo_zid_edora,  // GM0
    build_vodado,               // GM1
    build_dedu_vor,             // GM2
    build_ro_dav_ezid,          // GM3
    build_duduvi_ruri,          // GM4
    build_vora_zazer,           // GM5
    build_zure_vuzuv,           // GM6
    build_zuvev_araririz,       // GM7
    build_vadez_ez_evav,        // GM8
    build_durozez_orud,         // GM9
    build_deza_dazez_urur,      // GM10
    build_zivo_ruv_aved,        // GM11
};
}  // namespace

// The order of the add calls numbers the screens: Home is 0, game n is n + 1 (GM7 is 8), Multi is
// 13, ENLEdit 14 and Settings 15. Inserting a screen shifts the numbers after it.
void register_screens(platform::ScreenTable& table) {
  using platform::OnFocusLoss;
  table.add("Home", build_home);
  for (int game = 0; game < static_cast<int>(std::size(kGameScreens)); ++game) {
    // Every game runs against a clock or in real time, except the turn-based photo puzzle.
    const OnFocusLoss focus = game == HomeItem::kPuzzleGame ? OnFocusLoss::PauseSound : OnFocusLoss::PausePlay;
    table.add(composed_key("GM", game), kGameScreens[game], focus);
  }
  table.add("Multi", build_duel, OnFocusLoss::PausePlay);
  table.add("ENLEdit", build_enl_edit);
  table.add("Settings", build_settings);
}

// Walks the plain table in order, so into an empty table every screen goes with the same number,
// name and focus rule; only the builder is wrapped.
void register_faded_screens(platform::ScreenTable& table) {
  platform::ScreenTable plain;
  register_screens(plain);
  for (int i = 0; i < plain.size(); ++i) {
    // The builder is captured by value because `plain` ends with this function, while the wrapper
    // runs later, when its screen is built. The sounds are prepared before the build and the fade
    // is added once the screen's own objects exist.
    auto faded = [build = plain.builder(i)](platform::Engine& e) {
      e.system<SoundBoard>().prepare();
      build(e);
      add_screen_fade(e);
    };
    table.add(plain.name_of(i), std::move(faded), plain.on_focus_loss(i));
  }
}

// Compares with the same composed names that registration uses, so only an exact match counts:
// "GM12", "Multi" and "Home" give nullopt.
std::optional<int> game_of_screen(std::string_view screen) {
  for (int game = 0; game < static_cast<int>(std::size(kGameScreens)); ++game) {
    if (screen == composed_key("GM", game)) return game;
  }
  return std::nullopt;
}

}  // namespace velora::app
