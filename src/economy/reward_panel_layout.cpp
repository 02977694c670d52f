/*
 * Builds the reward panel piece by piece and stores the panel and its photo in the DailyDisplay,
 * whose methods the three buttons call. Both are left inactive, so it is up to the dialog to
 * switch them on.
 */
#include "economy/reward_panel_layout.hpp"

#include "core/click_handler.hpp"
#include "economy/daily_display.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
// The wallpapers are portrait 9:16; the frame keeps that shape.
constexpr platform::Vec2 kPhotoSize{630, 1120};
}  // namespace

void build_reward_panel(Object& overlay, DailyDisplay& dialog) {
  Object& panel = ui::panel(overlay, "_RewardCTN", Place::center({0, 0}, {940, 1760}));
  // The panel is its own card, since it is both the object that gets shown and the one that pops
  // in.
  panel.add<platform::PopInOnShow>().card = &panel;
  dialog._RewardCTN = &panel;
  ui::label(panel, "Title", Place::at({0.5f, 1}, {0, -50}, {840, 90}), "Your reward", type::kHeading);

  // 20 units more than the photo each way, 650 by 1140, which leaves a border of 10 on every side.
  const Place frame_place = Place::at({0.5f, 1}, {0, -170}, kPhotoSize + platform::Vec2{20, 20});
  platform::Image& frame = ui::image(panel, "PhotoFrame", frame_place, theme::kCardShade);
  frame.corner_radius = 24;
  // Under the photo, so it reads until the photo covers it.
  ui::label(frame.object(), "Loading", Place::fill(40), "Loading the photo\u2026", type::kBody, theme::kInkSoft);
  platform::Image& photo = ui::image(frame.object(), "thePhoto", Place::center({0, 0}, kPhotoSize),
                                     platform::Color::white());
  photo.preserve_aspect = true;
  // Without a picture this would be a plain white area hiding the loading text beneath it.
  photo.object().set_active(false);
  dialog.thePhoto = &photo;

  // Centres at -225 and 225 with a width of 400 leave a gap of 50 between Save and Share.
  ui::button(panel, "ClickSavePhoto", Place::at({0.5f, 0}, {-225, 220}, {400, 130}), "Save",
             click_handler(dialog, &DailyDisplay::ClickSavePhoto));
  ui::button(panel, "ClickSharePhoto", Place::at({0.5f, 0}, {225, 220}, {400, 130}), "Share",
             click_handler(dialog, &DailyDisplay::ClickSharePhoto), platform::ButtonStyle::Secondary);
  ui::button(panel, "ClickClose", Place::at({0.5f, 0}, {0, 60}, {480, 130}), "Close",
             click_handler(dialog, &DailyDisplay::ClickClose), platform::ButtonStyle::Neutral)
      .object()
      .add<platform::BackControl>();
  panel.set_active(false);
}

}  // namespace velora
