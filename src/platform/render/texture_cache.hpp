// Textures of packaged pictures, loaded on first use and kept while the
// renderer lives. A picture that is missing or does not decode gives nullptr
// (the element draws as a plain rectangle of its colour), logged once.
// Pictures are converted once, at load, to the renderer's own format. The
// pictures a frame is about to draw can be loaded together, decoded on
// several threads at once, so that a new screen's first frame waits for its
// largest picture rather than for each in turn.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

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
  // Loads those of `images` not loaded yet (runtime pictures aside), decoding
  // them in parallel; get() then finds them. Allocates nothing when all are.
  void load(std::span<const ImageAsset> images);
  // A white disc, antialiased, for rounded corners and round dots.
  SDL_Texture* disc();
  // Frees scaled copies (see sdl_draw.hpp) no longer drawn; `frame` counts drawn frames.
  void end_frame(uint64_t frame);

 private:
  // The texture of `image` from its decoded `surface` (nullptr: it did not
  // decode), kept for get(); frees the surface.
  SDL_Texture* keep(ImageAsset image, const std::filesystem::path& file, SDL_Surface* surface);

  SDL_Renderer* renderer_;
  const Resources& resources_;
  Uint32 format_;
  std::unordered_map<uint32_t, SDL_Texture*> textures_;  // nullptr: failed, do not retry
  std::unordered_map<SDL_Texture*, std::unique_ptr<TextureInfo>> infos_;
  SDL_Texture* disc_ = nullptr;
  std::vector<ImageAsset> to_load_;  // scratch of load()
};

}  // namespace velora::platform
