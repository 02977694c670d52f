#include "core/top_bar.hpp"

#include "core/screen_look.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;

namespace {
constexpr float kInset = 36;
constexpr float kButtonSize = 124;
// The title's width is worked out from this size, so a wider slot narrows the title on both sides.
constexpr platform::Vec2 kSlotSize{240, 116};
constexpr Color kBand{1, 1, 1, 0.82f};
}  // namespace

TopBar add_top_bar(Object& parent, const TopBarDef& def) {
  platform::Image& band = ui::image(parent, "TopBar", Place::top_band(kTopBarHeight), kBand);
  band.drop_shadow = true;
  band.raycast_target = false;
  Object& bar = band.object();
  // The parts stand beside the band, not in it, so their paths are the
  // screen's own ("_TheGUI/ClickQuit"), placed over the band's height.
  const float middle = -kTopBarHeight / 2;
  platform::Button& button = add_glyph_button(
      parent, def.button_name, Place{{0, 1}, {0, 1}, {0, 0.5f}, {kInset, middle}, {kButtonSize, kButtonSize}},
      def.back ? "UI/glyph_back" : "UI/glyph_home", def.back ? "\u2190" : "\u2302", theme::kPrimary, def.on_home);
  button.object().add<platform::BackControl>();
  button.object().add<platform::QuitControl>();
  // Centred on the screen, clear of the button and of the slot.
  const float title_width = platform::kCanvasSize.x - 2 * (kInset + kSlotSize.x + 12);
  platform::Text& title = ui::label(parent, def.title_name,
                                    Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, middle}, {title_width, 110}},
                                    def.title, type::kHeading, theme::kInk);
  Object& slot = ui::node(parent, "Slot", Place{{1, 1}, {1, 1}, {1, 0.5f}, {-kInset, middle}, kSlotSize});
  return {bar, button, title, slot};
}

// The pill and its value are one object: a screen that hides the value
// until there is one to show (Ro dav Ezid's score) hides the pill with it.
platform::Text& add_slot_value(Object& slot, std::string name, std::string text) {
  platform::Image& pill = ui::image(slot, std::move(name), Place::fill(), theme::kCard);
  pill.corner_radius = kSlotSize.y / 2;
  pill.drop_shadow = true;
  pill.raycast_target = false;
  platform::Text& value = pill.object().add<platform::Text>();
  value.text = std::move(text);
  value.set_style(type::kHeading);
  value.color = theme::kInk;
  return value;
}

}  // namespace velora
