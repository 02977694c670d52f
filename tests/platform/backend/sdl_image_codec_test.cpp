/*
 * Exercises the image codec in both directions. PNG bytes that SDL_image wrote are decoded and
 * probed pixel by pixel, then plain pixels are encoded as JPEG, decoded again and compared within
 * a tolerance. Input that holds no complete picture has to come back as a fault with a text, not
 * as pixels.
 */
#include "platform/backend/sdl_image_codec.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/images.hpp"

namespace velora::platform {
namespace {

struct Rgba {
  int r, g, b, a;
};
Rgba at(const Pixels& p, int x, int y) {
  // Rows lie pitch() bytes apart and pixels four: with 24-byte rows, pixel (3, 2) starts at 2 * 24
  // + 3 * 4 = 60. Neither x nor y is checked against the size.
  const uint8_t* px = p.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(p.pitch()) + x * 4;
  return {px[0], px[1], px[2], px[3]};
}

// A picture SDL_image wrote itself, with a clear pixel at the top left.
std::string png_with_a_clear_corner(int w, int h) {
  // RGBA32 names the format whose bytes lie in memory as red, green, blue, alpha on either byte
  // order.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 120, 255));
  const SDL_Rect corner{0, 0, 1, 1};
  // SDL_FillRect stores the value without blending, so the zero alpha replaces the opaque fill at
  // this pixel.
  SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  const auto file = std::filesystem::path(::testing::TempDir()) / "clear_corner.png";
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SdlImageCodec, DecodesToRgbaRowsFromTheTop) {
  const SdlImageCodec codec;
  const Result<Pixels> png = codec.decode(png_with_a_clear_corner(6, 4));
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ(png->width, 6);
  EXPECT_EQ(png->height, 4);
  ASSERT_EQ(png->rgba.size(), 6u * 4u * 4u) << "four bytes a pixel, no padding";
  const Rgba inside = at(*png, 3, 2), corner = at(*png, 0, 0);
  EXPECT_TRUE(inside.r == 20 && inside.g == 200 && inside.b == 120 && inside.a == 255)
      << "red, green, blue, alpha in that order: " << inside.r << " " << inside.g << " " << inside.b << " " << inside.a;
  EXPECT_EQ(corner.a, 0) << "a clear pixel stays clear, and the first row is the top one";

  // What the gallery writes reads back as the same picture.
  const Result<std::string> jpeg = codec.encode_jpeg(testing::solid_pixels(16, 8, 200, 40, 90), 92);
  ASSERT_TRUE(jpeg) << jpeg.error();
  const Result<Pixels> back = codec.decode(*jpeg);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->width, 16);
  EXPECT_EQ(back->height, 8);
  const Rgba c = at(*back, 8, 4);
  // JPEG is lossy, so a channel may be off by up to 7; it stores no alpha, so the decoder has to
  // supply 255.
  EXPECT_TRUE(std::abs(c.r - 200) < 8 && std::abs(c.g - 40) < 8 && std::abs(c.b - 90) < 8 && c.a == 255)
      << "the JPEG keeps the colour: " << c.r << " " << c.g << " " << c.b << " " << c.a;
}

TEST(SdlImageCodec, SaysWhyBytesDoNotDecode) {
  const SdlImageCodec codec;
  // The last input is a PNG cut short: its signature and header chunk take 8 + 25 = 33 bytes, so
  // 40 bytes keep the size but lose the pixel data.
  for (const std::string bytes :
       {std::string(), std::string("<html>not a picture</html>"), png_with_a_clear_corner(6, 4).substr(0, 40)}) {
    const Result<Pixels> decoded = codec.decode(bytes);
    EXPECT_FALSE(decoded) << bytes.size() << " bytes";
    EXPECT_FALSE(decoded.error().empty()) << "a fault carries its reason";
  }
  EXPECT_FALSE(codec.encode_jpeg(Pixels{}, 92)) << "no pixels, no picture";
}

}  // namespace
}  // namespace velora::platform
