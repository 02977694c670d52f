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
// that size, instead of being scaled every frame.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/math/vec.hpp"
#include "platform/render/draw_list.hpp"

namespace velora::platform {

class SdlDraw {
 public:
  explicit SdlDraw(SDL_Renderer* renderer);

  // Appends every call from now on to `list` (nullptr: stop recording).
  void record_into(DrawList* list) { recording_ = list; }
  // Counts frames, for the scaled copies' lifetimes.
  void end_frame() { ++frame_; }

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
  SDL_Texture* scaled_copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);

  SDL_Renderer* renderer_;
  bool software_ = false;
  DrawList* recording_ = nullptr;
  uint64_t frame_ = 0;
};

}  // namespace velora::platform
