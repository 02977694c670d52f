/*
 * Builds the daily-mission dialog's widgets once and joins them to their logic. The DailyDisplay
 * component goes on the outer holder and gets the pointers it works through: the hub, the overlay,
 * the list card, and a text and two marks for each row. The rows start with empty text and with
 * both marks in the same spot, so what a row shows is settled later through those pointers. Taps
 * come back to the component through click handlers, and the overlay is left hidden when the
 * function returns.
 */
#include "hub/mission_dialog_layout.hpp"

#include "core/click_handler.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "economy/daily_display.hpp"
#include "economy/reward_panel_layout.hpp"
#include "hub/home_control.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
// Measured down from the card's top: the rows start at 330, 560 and 790. A row is 200 tall, so a
// step of 230 leaves 30 between two.
constexpr float kFirstRowTop = 330;
constexpr float kRowStep = 230;
}  // namespace

DailyDisplay& build_mission_dialog(Object& canvas, HomeControl& hub) {
  Object& holder = ui::node(canvas, "DailyDisplay", Place::fill());
  DailyDisplay& dialog = holder.add<DailyDisplay>();
  dialog.hControl = &hub;
  hub.dlDisplay = &dialog;

  Object& overlay = ui::node(holder, "myContainer", Place::fill());
  dialog.myContainer = &overlay;
  ui::blocker(overlay);
  // Below the hub's header, so the logo and its tagline stay whole above it.
  Object& list = ui::panel(overlay, "_DialogCTN", Place::center({0, -40}, {940, 1260}));
  // The component sits on the overlay, because that is the object switched on and off, while the
  // card is what it moves.
  overlay.add<platform::PopInOnShow>().card = &list;
  dialog._DialogCTN = &list;
  ui::label(list, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 90}), "Daily missions", type::kHeading);
  ui::label(list, "Subtitle", Place::at({0.5f, 1}, {0, -160}, {840, 110}),
            "Earn two stars in each game to win a photo of the group.", type::kCaption, theme::kInkSoft);
  // The index ties everything together: row i reports i when clicked, and its text and marks are
  // pushed in the same pass, so entry i of the three vectors belongs to row i.
  for (int i = 0; i < 3; ++i) {
    platform::Image& row = ui::image(list, composed_key("ClickOnMission", i),
                                     Place::at({0.5f, 1}, {0, -(kFirstRowTop + i * kRowStep)}, {840, 200}),
                                     theme::kCardShade);
    row.corner_radius = 40;
    row.object().add<platform::Button>(click_handler(dialog, &DailyDisplay::ClickOnMission, i));
    // Stretched over the row and narrowed by 210: in a row 840 wide the text runs from 40 to 670,
    // just short of the mark, which takes 680 to 800.
    platform::Text& line = ui::label(row.object(), composed_key("_txtMissions", i),
                                     Place{{0, 0}, {1, 1}, {0, .5f}, {40, 0}, {-210, -20}}, "", type::kBody);
    line.align = platform::Text::Align::Left;
    dialog._txtMissions.push_back(&line);
    const Place mark = Place::at({1, 0.5f}, {-40, 0}, {120, 120});
    dialog._IconPlay.push_back(
        &add_emblem(row.object(), composed_key("_IconPlay", i), mark, "UI/glyph_play", "\u25B6", theme::kPrimary));
    dialog._IconCompletes.push_back(
        &add_emblem(row.object(), composed_key("_IconCompletes", i), mark, "UI/glyph_check", "\u2714", theme::kGood));
  }
  ui::button(list, "ClickClose", Place::at({0.5f, 0}, {0, 70}, {480, 130}), "Close",
             click_handler(dialog, &DailyDisplay::ClickClose))
      .object()
      .add<platform::BackControl>();
  // A child of the overlay like the list, so it is hidden and shown along with it.
  build_reward_panel(overlay, dialog);
  overlay.set_active(false);
  return dialog;
}

}  // namespace velora
