// What the renderer knows of a picture's texture beyond SDL's own state,
// hung on the texture's user data: whether every pixel is opaque, and the
// copies of it scaled to the sizes and tinted by the colours it is drawn at
// (software renderer only).
// Textures without it (texts, runtime pictures) are drawn blended and scaled
// by SDL each time.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace velora::platform {

struct TextureInfo {
  struct Scaled {
    SDL_Rect src{};
    int w = 0, h = 0;
    SDL_Color tint{255, 255, 255, 255};  // the colour modulation baked in (alpha unused)
    SDL_Texture* texture = nullptr;      // made once the size and tint have held a few frames
    uint64_t last_frame = 0;
    int streak = 0;  // consecutive frames drawn at this size
  };
  bool opaque = false;
  // The smallest box holding every pixel that is not fully transparent (empty:
  // none is). A blended copy at the texture's own size need copy no more.
  SDL_Rect ink{};
  // Whether scaled and tinted copies may be kept (texts keep none).
  bool keeps_copies = true;
  std::vector<Scaled> scaled;

  TextureInfo() = default;
  ~TextureInfo();
  TextureInfo(const TextureInfo&) = delete;
  TextureInfo& operator=(const TextureInfo&) = delete;
  // Frees the copies not drawn since `oldest_frame`.
  void drop_scaled_before(uint64_t oldest_frame);
};

TextureInfo* texture_info(SDL_Texture* texture);

// The ink box of a 32-bit surface with an alpha channel (the whole surface without one).
SDL_Rect ink_box(const SDL_Surface* surface);

// A picture's texture made from `surface` (left untouched): converted once to
// `format` (unless it is in it already), linear filtering, its opacity found, its TextureInfo in `info`
// (owned by the caller, who outlives the texture). nullptr when SDL fails.
SDL_Texture* make_picture_texture(SDL_Renderer* renderer, SDL_Surface* surface, Uint32 format,
                                  std::unique_ptr<TextureInfo>& info);

// The pixel format a renderer draws pictures fastest from: the target
// surface's own for an offscreen one, its first texture format otherwise.
Uint32 preferred_texture_format(SDL_Renderer* renderer, const SDL_Surface* target);

}  // namespace velora::platform
