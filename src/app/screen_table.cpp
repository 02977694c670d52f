#include "app/screen_table.hpp"

#include <string>

#include "app/placeholder_screen.hpp"
#include "hub/home_layout.hpp"
#include "core/my_utils.hpp"
#include "games/arcade/dedu_vor/dedu_vor_layout.hpp"
#include "games/beat/zivo_ruv_aved_layout.hpp"
#include "games/arcade/duduvi_ruri/duduvi_ruri_layout.hpp"
#include "games/arcade/ro_dav_ezid/ro_dav_ezid_layout.hpp"
#include "games/arcade/rure_vazo_zid_edora/rure_vazo_zid_edora_layout.hpp"
#include "games/arcade/vodado/vodado_layout.hpp"
#include "games/puzzle/enl_edit_layout.hpp"
#include "games/puzzle/puzzle_layout.hpp"
#include "games/quiz/duel/mt_layout.hpp"
#include "games/quiz/durozez_orud/rv_layout.hpp"
#include "games/quiz/vadez_ez_evav/wh_layout.hpp"
#include "games/quiz/vora_zazer/song_layout.hpp"
#include "games/quiz/zure_vuzuv/name_layout.hpp"
#include "games/quiz/zuvev_araririz/cocktail_layout.hpp"

namespace velora::app {
namespace {
// The games that have landed, by game number; the others show a placeholder.
platform::ScreenBuilder game_screen(int game) {
  switch (game) {
    case 0: return build_rure_vazo_zid_edora;
    case 1: return build_vodado;
    case 2: return build_dedu_vor;
    case 3: return build_ro_dav_ezid;
    case 4: return build_duduvi_ruri;
    case 5: return build_vora_zazer;
    case 6: return build_zure_vuzuv;
    case 7: return build_zuvev_araririz;
    case 8: return build_vadez_ez_evav;
    case 9: return build_durozez_orud;
    case 10: return build_deza_dazez_urur;
    case 11: return build_zivo_ruv_aved;
    default: return {};
  }
}
}  // namespace

void register_screens(platform::ScreenTable& table) {
  table.add("Home", build_home);
  for (int game = 0; game <= 11; ++game) {
    const std::string name = composed_key("GM", game);
    platform::ScreenBuilder landed = game_screen(game);
    table.add(name, landed ? landed : placeholder_screen(game));
  }
  table.add("Multi", build_duel);
  table.add("ENLEdit", build_enl_edit);
}

}  // namespace velora::app
