// Textures of packaged pictures, loaded on first use and kept while the
// renderer lives. A picture that is missing or does not decode gives nullptr
// (the element draws as a plain rectangle of its colour), logged once.
// Pictures are converted once, at load, to the renderer's own format.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <unordered_map>

#include "platform/render/texture_info.hpp"
#include "platform/resources/resources.hpp"

namespace velora::platform {

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const Resources& resources, Uint32 format)
      : renderer_(renderer), resources_(resources), format_(format) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  SDL_Texture* get(ImageAsset image);
  // A white disc, antialiased, for rounded corners and round dots.
  SDL_Texture* disc();
  // Frees scaled copies (see sdl_draw.hpp) no longer drawn; `frame` counts drawn frames.
  void end_frame(uint64_t frame);

 private:
  SDL_Renderer* renderer_;
  const Resources& resources_;
  Uint32 format_;
  std::unordered_map<uint32_t, SDL_Texture*> textures_;  // nullptr: failed, do not retry
  std::unordered_map<SDL_Texture*, std::unique_ptr<TextureInfo>> infos_;
  SDL_Texture* disc_ = nullptr;
};

}  // namespace velora::platform
