// Textures of packaged pictures, loaded on first use and kept while the
// renderer lives. A picture that is missing or does not decode gives nullptr
// (the element draws as a plain rectangle of its colour), logged once.
#pragma once

#include <SDL2/SDL.h>

#include <unordered_map>

#include "platform/resources/resources.hpp"

namespace velora::platform {

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const Resources& resources) : renderer_(renderer), resources_(resources) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  SDL_Texture* get(ImageAsset image);
  // A white disc, antialiased, for rounded corners and round dots.
  SDL_Texture* disc();

 private:
  SDL_Renderer* renderer_;
  const Resources& resources_;
  std::unordered_map<uint32_t, SDL_Texture*> textures_;  // nullptr: failed, do not retry
  SDL_Texture* disc_ = nullptr;
};

}  // namespace velora::platform
