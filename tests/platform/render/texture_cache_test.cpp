#include "platform/render/texture_cache.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/render/png_writer.hpp"
#include "support/fresh_folder.hpp"

namespace velora::platform {
namespace {

// A picture of w×h whose pixels tell it apart from the others of the test.
void write_picture(const std::filesystem::path& file, int w, int h, Uint8 shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, shade, static_cast<Uint8>(x * 7),
                                                                          static_cast<Uint8>(y * 5), 255);
    }
  }
  ASSERT_TRUE(write_png(*s, file).ok());
  SDL_FreeSurface(s);
}

// The pixels of `texture` as a software renderer copies it onto a clear target.
std::vector<Uint32> pixels_of(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderFlush(renderer);
  const auto* p = static_cast<const Uint32*>(target->pixels);
  return {p, p + target->w * target->h};
}

// Pictures loaded together, on worker threads, must come out as each loaded
// alone does: the same pixels, and none for a file that does not decode.
TEST(TextureCache, PicturesLoadedTogetherAreThoseLoadedOneByOne) {
  const auto dir = testing_support::fresh_folder("texture-cache");
  write_picture(dir / "wide.png", 64, 16, 40);
  write_picture(dir / "tall.png", 12, 48, 120);
  write_picture(dir / "small.png", 3, 3, 250);
  std::ofstream(dir / "broken.png") << "not a picture at all";
  Resources resources;
  std::vector<ImageAsset> images;
  for (const char* name : {"wide.png", "tall.png", "broken.png", "small.png"}) {
    images.push_back({resources.add_file(dir / name, ResourceKind::Image)});
  }
  images.push_back(images[0]);  // asked twice in one frame

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    TextureCache together(renderer, resources, SDL_PIXELFORMAT_RGBA32);
    TextureCache alone(renderer, resources, SDL_PIXELFORMAT_RGBA32);
    together.load(images);
    for (size_t i = 0; i + 1 < images.size(); ++i) {
      SCOPED_TRACE(*resources.file_of(images[i]));
      SDL_Texture* loaded = together.get(images[i]);
      SDL_Texture* single = alone.get(images[i]);
      EXPECT_EQ(loaded != nullptr, single != nullptr);
      EXPECT_EQ(loaded == nullptr, i == 2) << "only the broken file gives no picture";
      EXPECT_EQ(pixels_of(renderer, target, loaded), pixels_of(renderer, target, single));
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace velora::platform
