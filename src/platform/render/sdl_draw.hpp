// SdlDraw: every SDL drawing call of the renderer goes through here, so that
// each shape takes SDL's fastest path and a frame can be recorded.
//
// A quad whose edges run along the axes becomes a rectangle fill or a
// texture copy (SDL's software renderer rasterises a blended triangle
// through a temporary surface the size of its bounds), its texture turned
// by a quarter or mirrored as the quad's corners say; anything rotated by
// another angle is geometry. Such a quad never reaches SDL's software
// geometry either: SDL takes two triangles on a rectangle for a plain copy
// there and loses a texture turned by a quarter. An opaque picture
// (texture_info.hpp) is copied without blending while it is drawn at full
// opacity. On a software renderer a picture drawn at another size than its
// own is scaled once into a copy of that size, kept while it is drawn at
// that size, instead of being scaled every frame; a whole picture drawn
// large and tinted gets its tint baked into such a copy the same way (SDL's
// per-pixel tint is its slowest copy).
//
// The calls of a frame are kept until flush(), which drops what later opaque
// draws paint over (draw_culling.hpp) and only then makes the SDL calls, in
// order; nothing else may draw with the same SDL renderer in between. On a
// software renderer whose target's pixel format is known, the beginning of
// a frame that stays the same frame after frame is painted once into a
// picture and copied from then on (steady_layer.hpp).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/render/draw_culling.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/steady_layer.hpp"

namespace velora::platform {

class SdlDraw {
 public:
  // `target_format`: the pixel format of the renderer's own target, when
  // known (0: not known; no steady layer then).
  explicit SdlDraw(SDL_Renderer* renderer, Uint32 target_format = 0);
  ~SdlDraw();
  SdlDraw(const SdlDraw&) = delete;
  SdlDraw& operator=(const SdlDraw&) = delete;

  // Appends every SDL call made from now on to `list` (nullptr: stop recording).
  void record_into(DrawList* list) { recording_ = list; }
  // Off: every call is made as asked, and tints are left to SDL: the plain
  // way of drawing, which the shortcuts (culling, baked tints) must match to
  // the pixel; a benchmark's and a test's reference.
  void set_shortcuts(bool on);
  // Drops the steady picture and what was learnt of the frames before.
  void forget_steady_picture() {
    if (steady_) steady_->forget();
  }

  // Makes the SDL calls of what was asked since the last flush.
  void flush();
  // Counts frames, for the scaled copies' lifetimes; the next flush begins a frame.
  void end_frame() {
    ++frame_number_;
    frame_begins_ = true;
  }

  void clear(SDL_Color color);
  void set_clip(const SDL_Rect* clip);  // nullptr: no clip
  void fill_rect(const SDL_FRect& dst, SDL_Color color);
  // `angle`: degrees clockwise about dst's top-left corner, after the flip.
  void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color modulation,
            SDL_RendererFlip flip, double angle = 0);
  void geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count, const int* indices,
                int index_count);
  // A quad in window pixels, corners counter-clockwise from the lower left,
  // with texture coordinates (v down) for each corner.
  void quad(const Vec2 corners[4], SDL_Color color, SDL_Texture* texture, const Vec2 uv[4]);

 private:
  // The kept copy of `texture` scaled to `dst` and tinted by `tint`, once
  // steady; nullptr where none is needed or it is not made yet.
  SDL_Texture* scaled_copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);
  static void append(DrawList& to, const DrawList& from);

  SDL_Renderer* renderer_;
  bool software_ = false;
  bool shortcuts_ = true;
  DrawList frame_;                       // asked for since the last flush
  DrawList culled_;                      // what of it shows
  DrawList layered_;                     // frame_ begun with the steady layer's picture
  std::unique_ptr<SteadyLayer> steady_;  // software renderers whose target format is known
  bool frame_begins_ = true;             // the next flush is a frame's first
  DrawCulling culling_pass_;
  std::vector<SDL_Texture*> retired_;  // scaled copies replaced during the frame
  DrawList* recording_ = nullptr;
  uint64_t frame_number_ = 0;
};

}  // namespace velora::platform
