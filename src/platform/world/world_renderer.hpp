// WorldRenderer: the engine's world layer. It keeps the live cameras and
// drawables (they register themselves while shown) and draws the drawables
// through the main camera, under the UI, clipped to the game viewport.
//
// WorldPainter is what a drawable draws with: quads given in world units.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/render/viewport.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

class Camera;
class Renderer;
class WorldDrawable;

class WorldPainter {
 public:
  WorldPainter(Renderer& renderer, const Camera& camera);
  // A quad with corners in world units, counter-clockwise from lower left:
  // the picture tinted by `color`, or the plain shape when there is none.
  void sprite(const Vec2 corners[4], Color color, ImageAsset picture, bool disc_fallback);
  // A round dot of `diameter` world units (particles without a picture).
  void dot(Vec2 center, float diameter, Color color, ImageAsset picture);

 private:
  Vec2 to_window(Vec2 world) const;
  Renderer& renderer_;
  const Camera& camera_;
  Viewport viewport_;
};

class WorldRenderer : public EngineSystem {
 public:
  explicit WorldRenderer(Engine& engine);

  Camera* main_camera() const;
  bool any_camera_sees(const Rect& world_rect) const;

  void add_camera(Camera& camera);
  void remove_camera(Camera& camera);
  void add_drawable(WorldDrawable& drawable);
  void remove_drawable(WorldDrawable& drawable);

 private:
  void draw(Renderer& renderer);

  std::vector<Camera*> cameras_;  // in the order they were shown
  std::vector<WorldDrawable*> drawables_;
  std::vector<WorldDrawable*> sorted_;
};

}  // namespace velora::platform
