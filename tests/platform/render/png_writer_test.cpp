#include "platform/render/png_writer.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace velora::platform {
namespace {

// A name of this process's own, so two test runs at once never share a file.
std::string temp_file(const std::string& name) {
  return testing::TempDir() + "/png_writer_" + std::to_string(::getpid()) + "_" + name;
}

// The frame is deflated in strips on several threads and joined into one
// stream: every size must read back exactly, with fewer rows than strips too.
TEST(PngWriter, FramesReadBackPixelForPixel) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 1}, Size{37, 3}, Size{540, 960}, Size{7, 101}}) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < size.h; ++y) {
      auto* row = static_cast<Uint8*>(frame->pixels) + y * frame->pitch;
      for (int x = 0; x < size.w; ++x) {
        row[4 * x] = static_cast<Uint8>(x * 7 + y);
        row[4 * x + 1] = static_cast<Uint8>(y * 3);
        row[4 * x + 2] = static_cast<Uint8>((x ^ y) * 11);
        row[4 * x + 3] = 255;
      }
    }
    const std::string file = temp_file(std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
    ASSERT_TRUE(write_png(*frame, file).ok()) << size.w << "x" << size.h;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << size.w << "x" << size.h << ": " << IMG_GetError();
    SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(back->w, size.w);
    ASSERT_EQ(back->h, size.h);
    int differing = 0;
    for (int y = 0; y < size.h; ++y) {
      const auto* a = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
      const auto* b = static_cast<const Uint8*>(back->pixels) + y * back->pitch;
      for (int i = 0; i < 4 * size.w; ++i) differing += a[i] != b[i];
    }
    EXPECT_EQ(differing, 0) << size.w << "x" << size.h;
    SDL_FreeSurface(back);
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(frame);
  }
}

TEST(PngWriter, AFolderThatCannotBeWrittenIsAnError) {
  // A plain file where the folder should be stops every writer, root too.
  const std::string not_a_folder = temp_file("not_a_folder");
  std::FILE* f = std::fopen(not_a_folder.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_FALSE(write_png(*frame, not_a_folder + "/shot.png").ok());
  SDL_FreeSurface(frame);
  std::remove(not_a_folder.c_str());
}

}  // namespace
}  // namespace velora::platform
