/*
 * Builds the visual pieces of the photo puzzle screen out of engine images, labels, buttons and
 * one endless tween. The functions keep no state of their own: they hang new objects under the
 * parent they are given and, where the caller needs a handle, return references into them.
 * Decorative images give up their raycast target so that they do not take touches. Click handlers
 * are moved into the buttons, and the answer texts start empty for the caller to fill.
 */
#include "games/puzzle/puzzle_look.hpp"

#include "platform/tween/tween.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;

namespace {
constexpr Color kGround = Color::hex(0x241A4A);
constexpr Color kGroundMark = {1, 1, 1, 0.07f};
constexpr Color kFrame = Color::hex(0xFFFFFF);
constexpr Color kFrameGlow = {1.0f, 0.78f, 0.24f, 0.55f};
constexpr float kFrameWidth = 7;
// Wider than the frame, so 16 - 7 = 9 units of glow stay visible around the white band.
constexpr float kGlowWidth = 16;

// A band along one edge of the parent, `width` thick, lying just outside it.
Place edge(platform::Vec2 anchor_min, platform::Vec2 anchor_max, platform::Vec2 pivot, float width) {
  // The size adds to the anchored span. Horizontal bands get one `width` extra at both ends and so
  // fill the corners; vertical ones keep the parent's height. At width 7 a 130 x 60 window gets
  // 144 x 7 bands above and below and 7 x 60 bands at the sides, which do not overlap, so a
  // translucent colour shows no darker corners.
  const bool horizontal = anchor_min.y == anchor_max.y;
  return {anchor_min, anchor_max, pivot, {}, horizontal ? platform::Vec2{2 * width, width} : platform::Vec2{width, 0}};
}

void add_edges(Object& window, std::string prefix, float width, Color color) {
  struct Side {
    const char* name;
    platform::Vec2 min, max, pivot;
  };
  // The pivot is the band's inner side, which puts the band outside the window: Top has pivot y 0,
  // its lower side, resting on the window's upper edge.
  static constexpr Side kSides[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 0}},
                                    {"Bottom", {0, 0}, {1, 0}, {0.5f, 1}},
                                    {"Left", {0, 0}, {0, 1}, {1, 0.5f}},
                                    {"Right", {1, 0}, {1, 1}, {0, 0.5f}}};
  for (const Side& s : kSides) {
    platform::Image& band = ui::image(window, prefix + s.name, edge(s.min, s.max, s.pivot, width), color);
    band.raycast_target = false;
  }
}
}  // namespace

void add_mystery_backdrop(Object& container) {
  platform::Image& ground = ui::image(container, "Ground", Place::fill(), kGround);
  ground.corner_radius = 18;
  ground.raycast_target = false;
  // Offsets from the container's centre. With a 200-unit box the farthest mark, {240, -250},
  // reaches 340 and 350 units out, inside the 360 of a 720-unit container.
  static constexpr platform::Vec2 kMarks[] = {{-230, 220}, {210, 150}, {-120, -210}, {240, -250}, {20, 20}};
  for (const platform::Vec2& at : kMarks) {
    ui::label(ground.object(), "Mark", Place::center(at, {200, 200}), "?", type::kGlyph, kGroundMark);
  }
}

void add_window_frame(Object& window) {
  // The glow goes in before the frame so that the white band is drawn over its inner part.
  add_edges(window, "Glow", kGlowWidth, kFrameGlow);
  add_edges(window, "Frame", kFrameWidth, kFrame);
}

OptionCard add_option_card(Object& parent, std::string name, std::string label_name, const Place& place,
                           std::function<void()> on_click) {
  platform::Image& face = ui::image(parent, std::move(name), place, theme::kCard);
  face.corner_radius = theme::kButtonRadius;
  face.drop_shadow = true;
  face.object().add<platform::Button>(std::move(on_click));
  platform::Text& label = ui::label(face.object(), std::move(label_name), Place::fill(16), "", type::kBody,
                                    theme::kInk);
  return {face.object(), label};
}

platform::Button& add_help_button(Object& parent, std::string name, const Place& place, std::string caption, Color face,
                                  std::function<void()> on_click) {
  platform::Image& img = ui::image(parent, std::move(name), place, face);
  img.corner_radius = theme::kButtonRadius;
  img.drop_shadow = true;
  // Chooses the caption colour by exact comparison: dark ink on the accent colour, light text on
  // any other face.
  const bool light = face == theme::kAccent;
  // The caption takes half the button's width, so `place` must carry a real width and not a
  // stretched one. A 400-unit button has its caption from 40 to 240.
  platform::Text& text = ui::label(img.object(), "Caption", Place::at({0, 0.5f}, {40, 0}, {place.size.x * 0.5f, 70}),
                                   std::move(caption), type::kBody, light ? theme::kInk : theme::kLight);
  text.align = platform::Text::Align::Left;
  return img.object().add<platform::Button>(std::move(on_click));
}

Object& add_loading_card(Object& parent, std::string name, const Place& place) {
  Object& card = ui::panel(parent, std::move(name), place, kGround);
  card.get<platform::Image>()->drop_shadow = true;
  const platform::ImageAsset flower = parent.engine().resources().image("UI/flower");
  platform::Image& art = ui::image(card, "Flower", Place::center({0, 70}, {180, 180}),
                                   flower ? Color::white() : theme::kAccent, flower);
  art.preserve_aspect = true;
  art.raycast_target = false;
  // Without the picture the image is a plain accent square; a radius of 90, half of 180, makes it
  // a disc.
  if (!flower) art.corner_radius = 90;
  // One turn takes 2.4 seconds, 150 degrees a second. Linear easing and a restart at 0, which
  // looks the same as -360, keep the loop free of a visible jump.
  platform::tween::rotate(*art.object().get<platform::RectTransform>(), {0, 0, -360}, 2.4f)
      .ease(platform::Ease::Linear)
      .loops(platform::kInfinite, platform::Loop::Restart);
  ui::label(card, "Caption", Place::center({0, -110}, {600, 80}), "Loading photo\u2026", type::kHeading, theme::kLight);
  return card;
}

}  // namespace velora
