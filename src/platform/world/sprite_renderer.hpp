// SpriteRenderer: draws a picture (or a plain shape) centred on its object's
// Transform, rotated and scaled with it.
//
//   auto& s = ball.add<SpriteRenderer>();
//   s.sprite = engine.resources().image("Members/face3");
//   s.size = {1, 1};                       // world units at scale 1
//   s.fallback = SpriteRenderer::Shape::Disc;  // drawn when the picture is missing
//
// The colour tints the picture (or fills the shape). Visibility asks every
// live camera whether the drawn rectangle lies in its view.
#pragma once

#include "platform/resources/resources.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/world/world_drawable.hpp"

namespace velora::platform {

class SpriteRenderer : public WorldDrawable {
 public:
  enum class Shape { Rectangle, Disc };
  ImageAsset sprite;
  Color color = Color::white();
  Vec2 size{1, 1};
  Shape fallback = Shape::Rectangle;

  // The four corners as drawn this frame, counter-clockwise from lower left.
  void drawn_corners(Vec2 out[4]) const;
  // The axis-aligned world rectangle around the drawn corners.
  Rect drawn_bounds() const;
  // Shown, and in the view of at least one live camera.
  bool is_visible() const;

  void draw(WorldPainter& painter) const override;
};

}  // namespace velora::platform
