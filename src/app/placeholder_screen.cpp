/*
 * Builds a simple card screen for a game number: backdrop, picture, screen name, game name, a
 * notice and a button back to the hub. The number picks the texts and images, and the UICommon on
 * the canvas handles the button's click.
 */
#include "app/placeholder_screen.hpp"

#include <string>

#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/ui_common.hpp"
#include "platform/ui/layout.hpp"

namespace velora::app {
namespace theme = platform::theme;
namespace ui = platform::ui;
using platform::Place;

// The number is captured by value because the builder runs later, when the screen is built.
platform::ScreenBuilder placeholder_screen(int game) {
  return [game](platform::Engine& engine) {
    const std::string name = composed_key("GM", game);
    platform::Object& canvas = ui::canvas(engine, name);
    UICommon& common = canvas.add<UICommon>();
    add_backdrop(canvas, composed_key("UI/bg_game", game));
    platform::Object& card = ui::panel(canvas, "Card", Place::center({0, 0}, {920, 1040}));
    card.get<platform::Image>()->drop_shadow = true;
    const Place art = Place::at({0.5f, 1}, {0, -80}, {240, 240});
    // An icon that cannot be had gives a false value, and the emblem takes the same place.
    if (platform::ImageAsset icon = engine.resources().image(composed_key("Icons/game", game))) {
      ui::image(card, "Art", art, platform::Color::white(), icon).preserve_aspect = true;
    } else {
      add_emblem(card, "Art", art, "UI/glyph_clock", "\u266A", theme::kPrimary);
    }
    // Offsets leave room for the row before: 80 + 240 is 320, short of 360, and 360 + 60 is 420,
    // short of 430. A taller row means moving those after it.
    ui::label(card, "ScreenName", Place::at({0.5f, 1}, {0, -360}, {820, 60}), name, theme::kSmallSize,
              theme::kInkSoft);
    platform::Text& title = ui::label(card, "Title", Place::at({0.5f, 1}, {0, -430}, {820, 200}),
                                      std::string(MyCommon::_ListGameNames.at(game)), theme::kTitleSize);
    title.bold = true;
    title.min_font_size = 48;
    ui::label(card, "ComingSoon", Place::at({0.5f, 1}, {0, -660}, {820, 80}), "Coming soon", theme::kHeadingSize,
              theme::kSecondary)
        .bold = true;
    ui::button(card, "ClickQuit", Place::at({0.5f, 0}, {0, 80}, {560, 140}), "Back to the hub",
               click_handler(common, &UICommon::ClickQuit))
        .object()
        .add<platform::BackControl>();
  };
}

}  // namespace velora::app
