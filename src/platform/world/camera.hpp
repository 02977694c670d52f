// Camera: an orthographic view of the world, drawn into the 9:16 game
// viewport under the UI.
//
// `size` is half the visible world height; the width follows from the
// viewport's fixed 9:16 shape, so resizing the window never changes how much
// of the world is seen. The position is the owning object's Transform (its z
// is ignored). The first live camera is the main one: it draws the world and
// answers the games' "visible" and screen-to-world questions.
//
// Follow: with a target set, the camera keeps its offset from the target's
// drawn position on the axes asked for, after every update of the frame
// (late update), so it moves exactly with what the player sees.
//
// Conversions use canvas units (1080×1920, y up: the units of Input and of
// the UI) on the screen side and world units on the other, both through the
// drawn pose, so a point under the finger maps to what the player sees.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"
#include "platform/math/vec.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

class Engine;
class Transform;

class Camera : public Component {
 public:
  struct Follow {
    Ref<Transform> target;  // empty: the camera stays where it is put
    Vec2 offset{};
    bool x = true, y = true;
  };

  float size = 5;                           // half the visible height, world units
  Color background = Color::hex(0x1B1433);  // fills the view before any sprite; alpha 0: none
  Follow follow;

  // The camera of the running screen that draws; nullptr when none is live.
  static Camera* main(Engine& engine);

  // The world rectangle in view this frame.
  Rect view_rect() const;
  Vec2 world_to_canvas(Vec2 world) const;
  Vec2 canvas_to_world(Vec2 canvas) const;
  // True when `world_rect` overlaps the view.
  bool sees(const Rect& world_rect) const;
  // Canvas units per world unit.
  float canvas_per_unit() const;

 protected:
  void on_enable() override;
  void on_disable() override;
  void late_update() override;

 private:
  Vec2 drawn_center() const;
};

}  // namespace velora::platform
