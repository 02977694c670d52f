// Building screens: small functions that read like the screen they build.
//
//   Object& root = ui::canvas(engine, "Canvas");
//   ui::image(root, "Background", Place::fill(), theme::kSkyTop);
//   Object& panel = ui::panel(root, "_Over", Place::center({0, 0}, {900, 1100}));
//   ui::label(panel, "Title", Place::at({0.5f, 1}, {0, -80}, {800, 100}), "Well done!", type::kTitle);
//   ui::button(panel, "ClickReplay", Place::at({0.5f, 0}, {0, 120}, {520, 140}), "Replay", [&] {...});
//
// Positions and sizes are canvas units (1080×1920 reference, y up).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_style.hpp"
#include "platform/ui/theme.hpp"

namespace velora::platform {

// Where an element sits in its parent.
struct Place {
  Vec2 anchor_min{0.5f, 0.5f}, anchor_max{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 position{}, size{100, 100};

  // Centred on the parent's centre, offset by `position`.
  static Place center(Vec2 position, Vec2 size) { return {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, position, size}; }
  // Pinned to one point of the parent ({0.5, 1} is the top centre), which is
  // also the element's own pivot: at({0, 1}, {40, -40}, …) sits 40 in from the top left.
  static Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }
  // Stretched over the parent, `inset` in from every edge.
  static Place fill(float inset = 0) { return {{0, 0}, {1, 1}, {.5f, .5f}, {}, {-2 * inset, -2 * inset}}; }
  // A full-width band of `height` whose top lies `from_top` below the parent's top.
  static Place top_band(float height, float from_top = 0) {
    return {{0, 1}, {1, 1}, {.5f, 1}, {0, -from_top}, {0, height}};
  }
  static Place bottom_band(float height, float from_bottom = 0) {
    return {{0, 0}, {1, 0}, {.5f, 0}, {0, from_bottom}, {0, height}};
  }
};

// Danger: an action that cannot be undone ("Reset progress").
enum class ButtonStyle { Primary, Secondary, Neutral, Accent, Danger, Plain };

namespace ui {

void apply(RectTransform& rect, const Place& place);

// A screen-space root covering the whole canvas.
Object& canvas(Engine& engine, std::string name, int sort_order = 0);
// An empty element, for grouping.
Object& node(Object& parent, std::string name, const Place& place);
// A picture, or a plain rectangle of `color` when `sprite` is none.
Image& image(Object& parent, std::string name, const Place& place, Color color, ImageAsset sprite = {});
// A rounded white card with a soft shadow, for panels and dialogs.
Object& panel(Object& parent, std::string name, const Place& place, Color color = theme::kCard);
// A text in one of the type table's styles (text_style.hpp).
Text& label(Object& parent, std::string name, const Place& place, std::string text,
            const TextStyle& style = type::kBody, Color color = theme::kInk);
// A rounded button with a centred caption (child "Label"); empty caption: none.
Button& button(Object& parent, std::string name, const Place& place, std::string caption,
               std::function<void()> on_click, ButtonStyle style = ButtonStyle::Primary);
// A full-canvas dim layer that swallows taps, for modal panels.
Image& blocker(Object& parent, std::string name = "Blocker", Color color = theme::kDim);

}  // namespace ui
}  // namespace velora::platform
