// A picture's pixels in memory, as the program passes them around (a
// downloaded photo, the last frame before a screen switch, a picture to save):
// red, green, blue and alpha, a byte each, rows from the top, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velora::platform {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4 bytes

  static Pixels blank(int width, int height) {
    return {width, height,
            std::vector<uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
  }
  explicit operator bool() const { return width > 0 && height > 0; }
  int pitch() const { return width * 4; }
};

}  // namespace velora::platform
