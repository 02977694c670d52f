// Pictures for tests: the program's codec, for tests that make an HTTP
// client or write a JPEG without a harness, and pictures of one colour.
#pragma once

#include <cstdint>

#include "platform/backend/sdl_image_codec.hpp"

namespace velora::platform::testing {

inline const ImageCodec& images() {
  static const SdlImageCodec codec;
  return codec;
}

inline Pixels solid_pixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  Pixels p = Pixels::blank(w, h);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = r;
    p.rgba[i + 1] = g;
    p.rgba[i + 2] = b;
    p.rgba[i + 3] = a;
  }
  return p;
}

}  // namespace velora::platform::testing
