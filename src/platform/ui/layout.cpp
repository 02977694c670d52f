/*
 * Builds UI elements in layers and hands back the object or its main component for the caller to
 * adjust. node() makes the object and places its RectTransform; image() and label() add a picture
 * or a text to that; panel(), button() and blocker() start from image(). canvas() makes a root for
 * such a tree to hang from.
 */
#include "platform/ui/layout.hpp"

namespace velora::platform::ui {
namespace {
Color style_color(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return theme::kPrimary;
    case ButtonStyle::Secondary:
      return theme::kSecondary;
    case ButtonStyle::Neutral:
      return theme::kNeutral;
    case ButtonStyle::Accent:
      return theme::kAccent;
    case ButtonStyle::Danger:
      return theme::kDanger;
    case ButtonStyle::Plain:
      return Color::clear();
  }
  // Reached only by a value outside the enum, since every style returns above.
  return theme::kPrimary;
}
}  // namespace

// Overwrites the five layout fields; rotation and scale keep their values.
void apply(RectTransform& rect, const Place& place) {
  rect.anchor_min = place.anchor_min;
  rect.anchor_max = place.anchor_max;
  rect.pivot = place.pivot;
  rect.anchored_position = place.position;
  rect.size_delta = place.size;
}

Object& canvas(Engine& engine, std::string name, int sort_order) {
  Object& root = engine.create(std::move(name));
  root.add<Canvas>(sort_order);
  root.add<RectTransform>().fill_parent();
  return root;
}

Object& node(Object& parent, std::string name, const Place& place) {
  Object& o = parent.engine().create(std::move(name), &parent);
  apply(o.add<RectTransform>(), place);
  return o;
}

Image& image(Object& parent, std::string name, const Place& place, Color color, ImageAsset sprite) {
  Image& img = node(parent, std::move(name), place).add<Image>();
  img.color = color;
  img.sprite = sprite;
  return img;
}

Object& panel(Object& parent, std::string name, const Place& place, Color color) {
  Image& face = image(parent, std::move(name), place, color);
  face.corner_radius = theme::kRadius;
  face.drop_shadow = true;
  return face.object();
}

Text& label(Object& parent, std::string name, const Place& place, std::string text, const TextStyle& style,
            Color color) {
  Text& t = node(parent, std::move(name), place).add<Text>();
  t.text = std::move(text);
  t.set_style(style);
  t.color = color;
  return t;
}

Button& button(Object& parent, std::string name, const Place& place, std::string caption,
               std::function<void()> on_click, ButtonStyle style) {
  Image& face = image(parent, std::move(name), place, style_color(style));
  face.corner_radius = style == ButtonStyle::Plain ? 0 : theme::kButtonRadius;
  Object& o = face.object();
  if (!caption.empty()) {
    const bool light_face = style == ButtonStyle::Accent || style == ButtonStyle::Plain ||
                            style == ButtonStyle::Neutral;
    const Color ink = light_face ? theme::kInk : theme::kLight;
    // Clear of the rounded ends, where a caption would run off the face.
    const float side = style == ButtonStyle::Plain ? theme::kGap / 2 : theme::kButtonRadius * 0.75f;
    // The anchors span the face, so the negative size is an inset: with a radius of 40, side is 30
    // and a 520-wide button gets a 460-wide caption.
    label(o, "Label", Place{{0, 0}, {1, 1}, {.5f, .5f}, {}, {-2 * side, -theme::kGap}}, std::move(caption),
          type::kButton, ink);
  }
  // Sits on the face's own object, so a tap that hits the face finds this Button first.
  return o.add<Button>(std::move(on_click));
}

Image& blocker(Object& parent, std::string name, Color color) {
  // The Image takes taps by default, so it must come before the card in hierarchy order, or it
  // would cover the card and take its taps too.
  return image(parent, std::move(name), Place::fill(), color);
}

}  // namespace velora::platform::ui
