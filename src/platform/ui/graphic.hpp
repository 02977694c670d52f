// The drawable UI elements: Image, Text and CanvasGroup.
//
// They hold what to draw; the renderer draws them in hierarchy order inside
// their RectTransform. Drawing, text shaping and texture loading live in the
// render module, so these stay plain data that game code and tweens change.
#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/text_style.hpp"

namespace velora::platform {

// A picture or a plain coloured rectangle (no sprite) in its rectangle.
class Image : public Component {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };
  ImageAsset sprite;
  Color color = Color::white();
  Fill fill = Fill::None;
  float fill_amount = 1;  // 0…1 of the rectangle shown, from the left/bottom
  bool preserve_aspect = false;
  bool raycast_target = true;  // takes taps (and blocks them for what lies below)
  float corner_radius = 0;     // canvas units; rounded panels and buttons
  bool drop_shadow = false;    // a soft shadow under a rounded face (cards, panels)
  float outline = 0;           // canvas units: when set, only a band this wide along the edge (a ring)
};

class Text : public Component {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  std::string text;
  Color color = Color::black();
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  bool raycast_target = false;
  // When set, a rounded pill of this colour just round the drawn words, so a
  // text over a busy picture still has a ground of its own (none when empty).
  Color backing = Color::clear();

  // Face and size come from a style of the type table (text_style.hpp).
  void set_style(const TextStyle& style) {
    face = style.face;
    font_size = style.size;
    min_font_size = style.min_size;
  }
  Face face = type::kBody.face;
  float font_size = type::kBody.size;          // canvas units
  float min_font_size = type::kBody.min_size;  // shrinks down to this so the text fits its rectangle
};

// Opacity of a whole subtree, multiplied down the hierarchy.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  // Faded as one picture: the group is drawn whole, then laid over what is
  // behind it at `alpha`, so nothing inside it shows through what stands
  // over it within the group (an icon never shows the card under it).
  bool flatten = false;
  bool interactable = true;
  bool blocks_raycasts = true;
};

}  // namespace velora::platform
