// Pictures made while the program runs (a downloaded photo), drawn like a
// packaged one: put `image.asset()` on an Image's sprite.
//
//   RuntimeImage photo = RuntimeImage::adopt(surface);   // main thread
//   ui_image.sprite = photo.asset();
//
// A RuntimeImage owns its pixels; when it goes, the picture and every
// texture made of it go too, and its asset draws as nothing. Asset ids of
// runtime pictures have the top bit set and are never reused, so a stale id
// can never show another picture. Main thread only.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/resources/resources.hpp"

namespace velora::platform {

class RuntimeImage {
 public:
  RuntimeImage() = default;
  // Takes ownership of `surface` (any format); an empty image for nullptr.
  static RuntimeImage adopt(SDL_Surface* surface);
  ~RuntimeImage();
  RuntimeImage(RuntimeImage&& other) noexcept : asset_(other.asset_) { other.asset_ = {}; }
  RuntimeImage& operator=(RuntimeImage&& other) noexcept;
  RuntimeImage(const RuntimeImage&) = delete;
  RuntimeImage& operator=(const RuntimeImage&) = delete;

  explicit operator bool() const { return static_cast<bool>(asset_); }
  ImageAsset asset() const { return asset_; }
  int width() const;
  int height() const;
  // The pixels, for savers and encoders; nullptr when empty.
  const SDL_Surface* surface() const;
  void reset();

 private:
  ImageAsset asset_;
};

bool is_runtime_image(ImageAsset image);
// The texture of a runtime picture for `renderer`, made on first use;
// nullptr once the picture is gone (or for any other id).
SDL_Texture* runtime_image_texture(ImageAsset image, SDL_Renderer* renderer);
// Destroys every runtime texture made for `renderer`, before it closes.
void forget_runtime_textures(SDL_Renderer* renderer);

}  // namespace velora::platform
