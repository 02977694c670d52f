/*
 * Holds the registered cameras and drawables and paints one world layer when the Renderer calls
 * back. A draw clips to the viewport, fills the background, sorts the drawables and hands each the
 * same WorldPainter, which maps world corners to canvas and then to window coordinates. The lists
 * hold plain pointers that are not owned, so whatever is added must be removed before it dies.
 */
#include "platform/world/world_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.hpp"
#include "platform/render/texture_cache.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/world_drawable.hpp"

namespace velora::platform {

// ------------------------------------------------------------------ painter

WorldPainter::WorldPainter(Renderer& renderer, const Camera& camera)
    : renderer_(renderer), camera_(camera), viewport_(renderer.viewport()) {}

Vec2 WorldPainter::to_window(Vec2 world) const { return viewport_.to_window(camera_.world_to_canvas(world)); }

void WorldPainter::sprite(const Vec2 corners[4], Color color, ImageAsset picture, bool disc_fallback) {
  SDL_Texture* texture = picture ? renderer_.textures().get(picture) : nullptr;
  // The disc stands in both when no picture was given and when its texture could not be had.
  // Without it the quad is filled with no texture.
  if (!texture && disc_fallback) texture = renderer_.textures().disc();
  const Vec2 window[4] = {to_window(corners[0]), to_window(corners[1]), to_window(corners[2]), to_window(corners[3])};
  renderer_.fill_quad(window, color, texture);
}

void WorldPainter::dot(Vec2 c, float diameter, Color color, ImageAsset picture) {
  const float h = diameter / 2;
  // Extends half the diameter each way: a 0.5 dot at (1, 1) spans 0.75 to 1.25 on both axes.
  const Vec2 corners[4] = {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
  sprite(corners, color, picture, true);
}

// ----------------------------------------------------------------- renderer

WorldRenderer::WorldRenderer(Engine& engine) {
  // The callback captures this, so the renderer must not call the layer after this system is gone.
  engine.system<Renderer>().add_world_layer([this](Renderer& r) { draw(r); });
}

// The front is the camera registered earliest among those still present; removing it promotes the
// next one.
Camera* WorldRenderer::main_camera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

bool WorldRenderer::any_camera_sees(const Rect& r) const {
  return std::any_of(cameras_.begin(), cameras_.end(), [&](const Camera* c) { return c->sees(r); });
}

void WorldRenderer::add_camera(Camera& c) { cameras_.push_back(&c); }
void WorldRenderer::remove_camera(Camera& c) { std::erase(cameras_, &c); }
void WorldRenderer::add_drawable(WorldDrawable& d) { drawables_.push_back(&d); }
void WorldRenderer::remove_drawable(WorldDrawable& d) { std::erase(drawables_, &d); }

void WorldRenderer::draw(Renderer& renderer) {
  const Camera* camera = main_camera();
  if (!camera || !renderer.sdl()) return;
  const Viewport vp = renderer.viewport();
  const SDL_Rect clip{static_cast<int>(std::floor(vp.x)), static_cast<int>(std::floor(vp.y)),
                      static_cast<int>(std::ceil(vp.w)), static_cast<int>(std::ceil(vp.h))};
  renderer.set_clip_rect(&clip);
  if (camera->background.a > 0) {
    // Window coordinates run downwards, so the lower left corner, which comes first, has the
    // larger y.
    const Vec2 full[4] = {{vp.x, vp.y + vp.h}, {vp.x + vp.w, vp.y + vp.h}, {vp.x + vp.w, vp.y}, {vp.x, vp.y}};
    renderer.fill_quad(full, camera->background);
  }
  // Sorting a copy leaves the registration list alone, and reusing the member buffer avoids a
  // fresh allocation on each draw.
  sorted_.assign(drawables_.begin(), drawables_.end());
  std::sort(sorted_.begin(), sorted_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
    // std::sort does not keep equal elements in order, so the serial settles ties. Without it,
    // sprites of equal order could swap places between frames.
    return a->order != b->order ? a->order < b->order : a->serial() < b->serial();
  });
  WorldPainter painter(renderer, *camera);
  for (const WorldDrawable* d : sorted_) d->draw(painter);
  // Lifts the clip so that later drawing is not cut to the viewport.
  renderer.set_clip_rect(nullptr);
}

// ----------------------------------------------------------------- drawable

namespace {
uint64_t g_next_serial = 1;
}

// Serials are given at construction, so hiding and showing a drawable does not change its place
// among equal orders.
WorldDrawable::WorldDrawable() : serial_(g_next_serial++) {}
// A subclass that overrides on_enable or on_disable must call these, or it is not drawn or leaves
// a stale pointer in the list.
void WorldDrawable::on_enable() { engine().system<WorldRenderer>().add_drawable(*this); }
void WorldDrawable::on_disable() { engine().system<WorldRenderer>().remove_drawable(*this); }

}  // namespace velora::platform
