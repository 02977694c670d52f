// Pictures made while the program runs (a downloaded photo), drawn like a
// packaged one: put `image.asset()` on an Image's sprite.
//
//   RuntimeImage photo = RuntimeImage::adopt(std::move(pixels));   // main thread
//   ui_image.sprite = photo.asset();
//
// A RuntimeImage owns its pixels; when it goes, the picture and every
// texture made of it go too, and its asset draws as nothing. Asset ids of
// runtime pictures have the top bit set and are never reused, so a stale id
// can never show another picture. Main thread only.
#pragma once

#include <cstdint>

#include "platform/backend/pixels.hpp"
#include "platform/resources/resources.hpp"

namespace velora::platform {

class RuntimeImage {
 public:
  RuntimeImage() = default;
  // Keeps `pixels`; an empty image for empty pixels.
  static RuntimeImage adopt(Pixels pixels);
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
  const Pixels* pixels() const;
  void reset();

 private:
  ImageAsset asset_;
};

bool is_runtime_image(ImageAsset image);

}  // namespace velora::platform
