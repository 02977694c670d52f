/*
 * Renders text into textures and keeps them by string, size, face, wrap and alignment, and
 * measures text without rendering it. get() and measure() both let face_for() pick the face first,
 * so a text is measured in the face it is drawn in. Drawing and measuring use separate fonts,
 * because a measuring font is resized from call to call. end_frame() must run once a frame: it
 * advances the clock by which old textures are dropped.
 */
#include "platform/render/text_cache.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/render/font_faces.hpp"
#include "platform/render/text_measure.hpp"
#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
constexpr uint64_t kKeepFrames = 600;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Uint32 format) : renderer_(renderer), format_(format) {
  if (!TTF_WasInit() && TTF_Init() != 0) spdlog::error("text disabled: {}", TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) destroy_texture(e.t.texture);
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  for (auto& [f, size] : measurers_) {
    if (f) TTF_CloseFont(f);
  }
}

TTF_Font* TextCache::open(int px, Face face) {
  const std::string file = face_file(face);
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
  // One message for the cache's lifetime, whichever face or size fails first.
  if (!f && !warned_) {
    spdlog::error("font {} not found ({}); texts will not show", face_family(face), TTF_GetError());
    warned_ = true;
  }
  return f;
}

TTF_Font* TextCache::font(int px, Face face) {
  const auto key = std::make_pair(px, face);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // A failed open is stored as null too, so it is not tried again each frame.
  return fonts_[key] = open(px, face);
}

TTF_Font* TextCache::measurer(int px, Face face) {
  // The face's value is the index, so it must stay below the array's three places.
  auto& [f, size] = measurers_[static_cast<size_t>(face)];
  if (!f) {
    f = open(px, face);
    size = px;
  }
  // size changes only when the resize worked. After a failure the caller gets null, not a font of
  // the wrong size.
  if (f && size != px && TTF_SetFontSize(f, px) == 0) size = px;
  return f && size == px ? f : nullptr;
}

Face TextCache::face_for(const std::string& text, int px, Face face) {
  if (face == Face::Symbol) return face;
  // Which characters a face has does not hang on its size.
  TTF_Font* f = measurer(px, face);
  if (!f) return face;
  for (size_t i = 0; i < text.size();) {
    // One UTF-8 sequence; a broken one is left for SDL_ttf to show as it can.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
    // The mask strips the length bits from the lead byte, and each further byte adds six bits. E2
    // 86 92 gives 2, then 0x86, then 0x2192, an arrow.
    Uint32 code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) code = code << 6 | (text[i + k] & 0x3F);
    i += length;
    // Control characters such as newline are passed over; they need no glyph and would otherwise
    // send the whole text to the fallback face.
    if (code >= 0x20 && !TTF_GlyphIsProvided32(f, code)) return Face::Symbol;
  }
  return face;
}

TextTexture TextCache::get(const std::string& text, int px, Face face, int wrap_px, int align) {
  if (text.empty() || px <= 0) return {};
  Key key{text, px, face, wrap_px, align};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.last_used = frame_;
    return it->second.t;
  }
  TextTexture out;
  std::unique_ptr<TextureInfo> info;
  if (TTF_Font* f = font(px, face_for(text, px, face))) {
    const SDL_Color white{255, 255, 255, 255};
    // Set before each rendering, since texts of other alignments share the font.
    TTF_SetFontWrappedAlign(f, align);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap_px))) {
      // In the renderer's format, so that drawing blends without converting.
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format_, 0);
      out.texture = SDL_CreateTextureFromSurface(renderer_, converted ? converted : s);
      out.w = s->w;
      out.h = s->h;
      int minx = 0, maxx = 0, miny = 0, cap = 0, advance = 0;
      if (TTF_GlyphMetrics(f, 'H', &minx, &maxx, &miny, &cap, &advance) == 0) {
        // With ascent 32, capitals 22 high and a line height of 40, the capitals' middle is at 21
        // and the box's at 20, giving 1.
        out.ink_drop = (TTF_FontAscent(f) - cap / 2) - TTF_FontHeight(f) / 2;
      }
      if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        info = std::make_unique<TextureInfo>();
        info->ink = ink_box(converted ? converted : s);
        info->keeps_copies = false;
        // The texture holds a bare pointer to the info, so the entry must own it for as long as
        // the texture lives.
        SDL_SetTextureUserData(out.texture, info.get());
      }
      SDL_FreeSurface(converted);
      SDL_FreeSurface(s);
    }
  }
  // Failures are stored as well, with a null texture. The cache keeps ownership of the texture it
  // returns.
  entries_[key] = {out, std::move(info), frame_};
  return out;
}

int TextCache::fit(const std::string& text, int px, int min_px, Face face, bool wrap, int w, int h) {
  const auto key = std::make_tuple(text, px, min_px, face, wrap, w, h);
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  int size = px;
  while (size > min_px) {
    const TextExtent extent = measure(text, size, face, wrap ? w : 0);
    if (extent.lines == 0 || (extent.h <= h && extent.w <= w)) break;
    // Rounding down makes a positive size shrink at each step: 36, 32, 28. Sizes between are not
    // tried, and min_px is returned without being measured.
    size = std::max(min_px, static_cast<int>(size * 0.9f));
  }
  // Emptying the table costs only new measuring, as the same arguments give the same size.
  if (fits_.size() > 4096) fits_.clear();
  fits_[key] = size;
  return size;
}

TextExtent TextCache::measure(const std::string& text, int px, Face face, int wrap_px) {
  // One line: as wide as the longest line can be.
  constexpr int kOneLine = 1 << 20;
  TTF_Font* f = measurer(px, face_for(text, px, face));
  return f ? measure_wrapped(f, text, wrap_px > 0 ? wrap_px : kOneLine) : TextExtent{};
}

void TextCache::end_frame() {
  ++frame_;
  if (frame_ % 120 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Looked at every 120 frames, so an entry goes 601 to 720 frames after its last use.
    if (frame_ - it->second.last_used > kKeepFrames) {
      // The texture goes first, because erasing the entry frees the info it points to.
      destroy_texture(it->second.t.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace velora::platform
