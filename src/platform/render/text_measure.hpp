// The size SDL_ttf's wrapped renderer will give a text, found from glyph
// metrics alone (TTF_MeasureUTF8 and TTF_SizeUTF8), so fitting a text to its
// box renders nothing and allocates no surface.
//
// Lines break as the wrapped renderer breaks them: at a newline; otherwise
// after the last space, tab or carriage return among the characters that fit
// `wrap_px` (> 0), or inside a word that alone is wider. The size is that of
// the surface the renderer would make: `wrap_px` wide once there are two lines.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <string_view>

namespace velora::platform {

struct TextExtent {
  int w = 0, h = 0;
  int lines = 0;
};

// `text` must be NUL-terminated (it is read by SDL_ttf).
TextExtent measure_wrapped(TTF_Font* font, std::string_view text, int wrap_px);

}  // namespace velora::platform
