/*
 * Creates the shared backdrop, opening card, answer cards and pills of the quiz screens. Sizes and
 * radii come from the `Place` passed in or from fixed offsets within a card, so callers decide the
 * position while the look stays the same. Pictures are looked up by name at build time, with a
 * drawn substitute when the lookup gives nothing. The functions hold no state; the returned
 * references are the caller's way to change a piece later.
 */
#include "games/quiz/common/quiz_look.hpp"

#include <algorithm>

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/ui_common.hpp"
#include "platform/render/renderer.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;

void add_game_backdrop(Object& canvas, std::string_view picture) {
  if (platform::ImageAsset art = canvas.engine().resources().image(picture)) {
    ui::image(canvas, "Backdrop", Place::fill(), Color::white(), art).raycast_target = false;
    // The renderer gets the same art as its surround. This happens only when the picture was
    // found; the fallback path leaves the surround as it was.
    canvas.engine().system<platform::Renderer>().set_surround(art);
    return;
  }
  add_backdrop(canvas);
}

// `game` picks both the icon name and the title. It indexes the name table without a range check,
// so it must be a valid entry.
Object& add_pregame_card(Object& parent, std::string name, int game, std::string_view how_to_play,
                         std::string play_name, std::function<void()> on_play) {
  Object& card = ui::panel(parent, std::move(name), Place::center({0, -60}, {920, 1180}));
  add_emblem(card, "Icon", Place::at({0.5f, 1}, {0, -70}, {300, 300}), composed_key("Icons/game", game), "\u266A",
             theme::kPrimary);
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -400}, {820, 120}), std::string(MyCommon::_ListGameNames[game]),
            type::kTitle);
  // The pieces are stacked by hand from the card's top: icon 70 to 370, title 400 to 520, this
  // text 540 to 880. The button takes 90 to 250 from the bottom, which is 930 to 1090 from the top
  // of the 1180-unit card, so a taller text box has 50 units to spare.
  ui::label(card, "HowToPlay", Place::at({0.5f, 1}, {0, -540}, {860, 340}), std::string(how_to_play), type::kBody,
            theme::kInkSoft);
  ui::button(card, std::move(play_name), Place::at({0.5f, 0}, {0, 90}, {600, 160}), "Play", std::move(on_play))
      .object()
      .get<platform::Image>()
      ->drop_shadow = true;
  return card;
}

platform::Button& add_answer_card(Object& parent, std::string name, const Place& place, std::function<void()> on_click,
                                  bool marks) {
  platform::Image& face = ui::image(parent, std::move(name), place, theme::kCard);
  // Caps the radius at half the height, so a low card ends in half circles. This reads
  // `place.size.y` as the real height; a vertically stretched place would not give it.
  face.corner_radius = std::min(theme::kButtonRadius, place.size.y / 2);
  face.drop_shadow = true;
  platform::Text& label = ui::label(face.object(), "Label", Place::fill(24), "", type::kBody, theme::kInk);
  // Ties the card's face and label together before the button is added; `marks` is passed on
  // unchanged.
  add_answer_face(face.object(), face, label, marks);
  return face.object().add<platform::Button>(std::move(on_click));
}

platform::Text& add_pill(Object& parent, std::string name, const Place& place, std::string caption, Color face,
                         const platform::TextStyle& style) {
  platform::Image& pill = ui::image(parent, std::move(name), place, face);
  // Half the height gives round ends: a pill 70 high gets a radius of 35.
  pill.corner_radius = place.size.y / 2;
  pill.drop_shadow = true;
  pill.raycast_target = false;
  platform::Text& text = ui::label(pill.object(), "Label", Place::fill(10), std::move(caption), style, theme::kLight);
  return text;
}

}  // namespace velora
