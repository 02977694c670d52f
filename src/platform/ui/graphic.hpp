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
};

class Text : public Component {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  std::string text;
  float font_size = 48;  // canvas units
  Color color = Color::black();
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
  bool bold = false;
  bool wrap = true;
  // Shrinks the font down to this size, when set, so the text fits its rectangle.
  float min_font_size = 0;
  bool raycast_target = false;
};

// Opacity of a whole subtree, multiplied down the hierarchy.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
};

}  // namespace velora::platform
