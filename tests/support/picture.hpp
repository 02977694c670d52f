// Reading screenshots back in tests.
#pragma once

#include <SDL2/SDL_image.h>

#include <set>
#include <string>

namespace velora::testing_support {

// When `loaded` is false the other fields keep their zeros, so check it before reading them.
struct PictureStats {
  bool loaded = false;
  int width = 0, height = 0;
  double share_not_letterbox = 0;  // pixels that differ from the empty frame's colour
  size_t distinct_colours = 0;     // counted on a coarse grid
};

inline PictureStats picture_stats(const std::string& file) {
  PictureStats st;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return st;
  // Files come in many pixel layouts. Converting to one 32-bit format lets a pixel be compared as
  // a single integer.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return st;
  st.loaded = true;
  st.width = s->w;
  st.height = s->h;
  const uint32_t empty = SDL_MapRGBA(s->format, 0x1B, 0x14, 0x33, 0xFF);
  std::set<uint32_t> colours;
  size_t differ = 0;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may include padding after the row, so the offset is added to a
    // byte pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      differ += row[x] != empty;
      // Only every seventh pixel of every seventh row is sampled, which keeps the set small: a
      // 1080 by 1920 picture gives 155 * 275 = 42625 samples. Colours found only between those
      // points are not counted.
      if (x % 7 == 0 && y % 7 == 0) colours.insert(row[x]);
    }
  }
  st.share_not_letterbox = static_cast<double>(differ) / (static_cast<double>(s->w) * s->h);
  st.distinct_colours = colours.size();
  SDL_FreeSurface(s);
  return st;
}

// The share of pixels that differ between two pictures of one size; -1 when
// either fails to load or their sizes differ.
inline double share_differing(const std::string& file_a, const std::string& file_b) {
  // Returns a surface the caller must free, or null when loading or converting fails.
  auto load = [](const std::string& file) -> SDL_Surface* {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return s;
  };
  SDL_Surface* a = load(file_a);
  SDL_Surface* b = load(file_b);
  double share = -1;
  if (a && b && a->w == b->w && a->h == b->h) {
    size_t differ = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* row_a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
      const auto* row_b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
      // The whole pixel is compared, alpha included, with no tolerance: one step in one channel
      // counts as different.
      for (int x = 0; x < a->w; ++x) differ += row_a[x] != row_b[x];
    }
    share = static_cast<double>(differ) / (static_cast<double>(a->w) * a->h);
  }
  // Each is freed on its own, since one picture may have loaded when the other did not.
  if (a) SDL_FreeSurface(a);
  if (b) SDL_FreeSurface(b);
  return share;
}

}  // namespace velora::testing_support
