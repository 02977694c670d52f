// Renderer: draws the frame with SDL_Renderer, into a window or into an
// offscreen surface (headless runs and screenshots).
//
// Order: clear, the world layers (sprites, particles: added by the world
// module through add_world_layer), then every Canvas in sort order, each in
// hierarchy order. Every SDL call goes through SdlDraw (sdl_draw.hpp): an
// upright quad is a rectangle fill or texture copy, a rotated one geometry,
// so rotation, the turn about the vertical axis and group opacity work the
// same everywhere. A window renderer draws every frame in the Draw phase; an
// offscreen one draws only when a screenshot is asked for.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/render/sdl_draw.hpp"
#include "platform/render/shot_writer.hpp"
#include "platform/render/viewport.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/ui_walk.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class TextureCache;
class TextCache;

class Renderer : public EngineSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  // Draws into `renderer` (owned by the window) every frame.
  void attach_window(SDL_Renderer* renderer, SDL_Window* window);
  // Draws into an offscreen surface of w×h pixels, on demand.
  Status open_offscreen(int w, int h);
  bool is_open() const { return sdl_ != nullptr; }

  // Draws the current state of the screen and presents it (window) or leaves
  // it in the offscreen surface.
  void draw_frame();
  // Draws afresh, reads the frame back and leaves the PNG to a worker, so
  // the frame pays only the read back. The future holds the outcome once the
  // file is complete; `written` (optional) runs on the worker with it.
  std::future<Status> queue_screenshot(const std::filesystem::path& file, ShotWriter::Written written = {});
  // Draws afresh and writes a PNG, returning once the file is complete.
  Status screenshot(const std::filesystem::path& file);
  // Returns once every queued screenshot is written (or has failed).
  void wait_screenshots() { shots_.wait_all(); }
  // Records the SDL calls of the next draw_frame() into `list` (benchmarks).
  void record_next_frame(DrawList& list);
  // Off: draws every call as asked, tinting as SDL does (sdl_draw.hpp): the
  // plain way, which the drawn frame must match; a reference for tests and
  // benchmarks.
  void set_shortcuts(bool on);
  // The next frame is drawn as one that begins otherwise than the frames
  // before (no steady picture: sdl_draw.hpp); benchmarks of a changing frame.
  void forget_steady_picture() {
    if (draw_) draw_->forget_steady_picture();
  }
  // The last frame a window drew while a screen switch was pending, cut to
  // the game area: the old screen, for the new one to fade in over. Empty
  // once taken, offscreen, and when no such frame was drawn.
  RuntimeImage take_frame_before_switch() { return std::move(switch_frame_); }

  Viewport viewport() const;
  // The size, in canvas units, that the node's text is drawn at (after it
  // shrinks to fit), for checks that a text stays inside its box.
  Vec2 text_size(const UiNode& n);
  SDL_Renderer* sdl() const { return sdl_; }
  TextureCache& textures() { return *textures_; }

  // The picture that fills the window around the game's 9:16 area (a wide
  // window): the screen's backdrop, drawn to cover the window and dimmed;
  // none: the theme's sky. Each screen's backdrop helper sets it.
  void set_surround(ImageAsset picture) { surround_ = picture; }

  // A layer drawn under the UI, in the order added.
  void add_world_layer(std::function<void(Renderer&)> draw);
  // Fills a quad given in window pixels (corners counter-clockwise from lower left).
  void fill_quad(const Vec2 corners[4], Color color, SDL_Texture* texture = nullptr, const Vec2* uv = nullptr);
  // Draws a polygon (rotated masks); its colour is on its vertices.
  void fill_geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count, const int* indices,
                     int index_count);
  // Clips what follows to `clip` in window pixels (nullptr: no clip).
  void set_clip_rect(const SDL_Rect* clip);

 private:
  void close();
  void open_caches();
  void draw_ui();
  void draw_node(const UiNode& n);
  // Draws nodes_[first] and the nodes under it into a picture of their own,
  // then lays it over the frame at the group's alpha; gives the index past them.
  size_t draw_flattened(size_t first, float alpha);
  void draw_image(const UiNode& n);
  void draw_text(const UiNode& n);
  int text_px(const UiNode& n);  // the pixel size a text is drawn at
  void draw_rounded(const UiNode& n, Color color, float radius);
  // A band `width` wide inside the edge of the rounded rectangle: straight
  // sides and, at each corner, a quarter ring in short segments.
  void draw_outline(const UiNode& n, Color color, float radius, float width);
  void set_clip(const UiNode& n);
  void draw_surround();
  void keep_switch_frame();

  Engine& engine_;
  ShotWriter shots_;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  bool owns_renderer_ = false;
  std::unique_ptr<SdlDraw> draw_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  std::vector<UiNode> nodes_;
  std::vector<ImageAsset> pictures_;  // those the frame's nodes show
  std::vector<std::function<void(Renderer&)>> world_layers_;
  bool clipping_ = false;
  SDL_Rect clip_{};  // while clipping_
  DrawList* record_next_ = nullptr;
  bool shortcuts_ = true;
  uint64_t frames_drawn_ = 0;
  ImageAsset surround_;
  RuntimeImage switch_frame_;
  SDL_Texture* group_target_ = nullptr;  // for flattened groups, the window's size
};

}  // namespace velora::platform
