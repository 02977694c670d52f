// Rendered text, cached as textures keyed by string, pixel size, weight and
// wrap width, so a steady screen shapes no text. Faces come from
// font_faces.hpp; a text with a character its face lacks (an arrow, a note, a
// name in another script) is drawn whole in the fallback face rather than
// with holes. Entries unused for a while are dropped.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/render/text_measure.hpp"
#include "platform/render/texture_info.hpp"
#include "platform/ui/text_style.hpp"

namespace velora::platform {

struct TextTexture {
  SDL_Texture* texture = nullptr;  // white; tinted when drawn
  int w = 0, h = 0;
  // Pixels from the middle of the texture's line box down to the middle of
  // its capitals (negative: they sit above it). Faces draw their capitals
  // at different heights in the box (League Spartan's sit high, Quicksand's
  // low); a text set in the middle of a row moves by this to look centred.
  int ink_drop = 0;
};

class TextCache {
 public:
  // Textures are made in `format`, the renderer's own (see texture_info.hpp).
  TextCache(SDL_Renderer* renderer, Uint32 format);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `wrap_px` 0: one line (explicit newlines still break). `align` lines up
  // the lines of wrapped text: TTF_WRAPPED_ALIGN_LEFT, _CENTER or _RIGHT.
  TextTexture get(const std::string& text, int px, Face face, int wrap_px, int align);
  // The largest size from `px` down to `min_px` whose text, wrapped at `w`
  // pixels (or on one line, when `wrap` is false), fits w×h; measured from
  // glyph metrics, never by rendering.
  int fit(const std::string& text, int px, int min_px, Face face, bool wrap, int w, int h);
  // The size the text will have at `px`, wrapped at `wrap_px` (0: one line).
  TextExtent measure(const std::string& text, int px, Face face, int wrap_px);
  // Drops entries not used in the last `frames` calls of this.
  void end_frame();

 private:
  TTF_Font* open(int px, Face face);
  // The face at `px`, for drawing (one font a size, kept).
  TTF_Font* font(int px, Face face);
  // The face at `px`, for measuring: one font a face, resized as asked, so
  // that fitting a text, which tries size after size, opens no font a size.
  TTF_Font* measurer(int px, Face face);
  // `face`, or the fallback face when `face` lacks a character of `text`.
  Face face_for(const std::string& text, int px, Face face);
  using Key = std::tuple<std::string, int, Face, int, int>;
  struct Entry {
    TextTexture t;
    std::unique_ptr<TextureInfo> info;  // the text's ink box; no kept copies
    uint64_t last_used;
  };
  SDL_Renderer* renderer_;
  Uint32 format_;
  std::map<Key, Entry> entries_;
  std::map<std::tuple<std::string, int, int, Face, bool, int, int>, int> fits_;
  std::map<std::pair<int, Face>, TTF_Font*> fonts_;
  std::array<std::pair<TTF_Font*, int>, 3> measurers_{};  // by Face: the font and its size
  uint64_t frame_ = 0;
  bool warned_ = false;
};

}  // namespace velora::platform
