/*
 * Makes a picture's texture and scans its pixels once, while they are still in memory, for facts
 * that drawing can use later. make_picture_texture() stores these in a TextureInfo that the caller
 * owns and puts its address in the texture's user data, where texture_info() finds it. The
 * TextureInfo in turn owns the scaled copies and destroys them when they go stale or when it is
 * itself destroyed.
 */
#include "platform/render/texture_info.hpp"

#include <algorithm>

#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
bool every_pixel_opaque(const SDL_Surface* s) {
  if (!s->format->Amask) return true;
  // False here means only that opacity was not established.
  if (s->format->BytesPerPixel != 4) return false;  // not worth a slow scan
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    // Rows lie `pitch` bytes apart, which can be more than w * 4, so the step is taken in bytes
    // before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & mask) != mask) return false;
    }
  }
  return true;
}
}  // namespace

TextureInfo::~TextureInfo() {
  for (Scaled& s : scaled) {
    destroy_texture(s.texture);
  }
}

void TextureInfo::drop_scaled_before(uint64_t oldest_frame) {
  // A copy drawn exactly at `oldest_frame` stays. An entry whose texture was not made yet holds
  // nullptr, which destroy_texture() accepts.
  std::erase_if(scaled, [oldest_frame](Scaled& s) {
    if (s.last_frame >= oldest_frame) return false;
    destroy_texture(s.texture);
    return true;
  });
}

SDL_Rect ink_box(const SDL_Surface* s) {
  if (!s->format->Amask || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
  const Uint32 mask = s->format->Amask;
  // The box starts inside out, so the first visible pixel sets all four edges; x1 still at -1
  // means there was none.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & mask) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  // The edges are inclusive, hence the + 1: ink in columns 3 to 5 gives x = 3 and w = 3.
  return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TextureInfo* texture_info(SDL_Texture* texture) {
  return texture ? static_cast<TextureInfo*>(SDL_GetTextureUserData(texture)) : nullptr;
}

SDL_Texture* make_picture_texture(SDL_Renderer* renderer, SDL_Surface* surface, Uint32 format,
                                  std::unique_ptr<TextureInfo>& info) {
  const bool as_is = surface->format->format == format;
  SDL_Surface* converted = as_is ? surface : SDL_ConvertSurfaceFormat(surface, format, 0);
  if (!converted) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
  const bool opaque = every_pixel_opaque(converted);
  const SDL_Rect ink = ink_box(converted);
  // Freed only after both scans have read its pixels, and before the texture check, so a failure
  // does not leak it. When used as it is, the surface belongs to the caller.
  if (!as_is) SDL_FreeSurface(converted);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  info = std::make_unique<TextureInfo>();
  info->opaque = opaque;
  info->ink = ink;
  SDL_SetTextureUserData(texture, info.get());
  return texture;
}

Uint32 preferred_texture_format(SDL_Renderer* renderer, const SDL_Surface* target) {
  if (target) return target->format->format;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0) return info.texture_formats[0];
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace velora::platform
