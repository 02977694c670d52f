/*
 * Checks the life of a picture made while the program runs, from adopted pixels through a texture
 * per renderer to its release. The first test works on a bare software renderer and follows ids
 * and ownership; the second puts such a picture on a canvas and looks at the colour that reaches
 * the frame, before and after the release.
 */
#include "platform/render/runtime_image.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/render/renderer.hpp"
#include "platform/render/runtime_textures.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"
#include "support/images.hpp"

namespace velora::platform {
namespace {

TEST(RuntimeImage, OwnsItsPixelsAndItsTextures) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  RuntimeImage a = RuntimeImage::adopt(Pixels::blank(5, 3));
  RuntimeImage b = RuntimeImage::adopt(Pixels::blank(2, 2));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(is_runtime_image(a.asset()));
  EXPECT_FALSE(is_runtime_image(ImageAsset{7})) << "packaged pictures keep low ids";
  EXPECT_NE(a.asset(), b.asset());
  EXPECT_EQ(a.width(), 5);
  EXPECT_EQ(a.height(), 3);
  SDL_Texture* t = runtime_image_texture(a.asset(), renderer);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(runtime_image_texture(a.asset(), renderer), t) << "made once per renderer";

  // The id is copied out first, since the move below empties the image it came from.
  const ImageAsset stale = a.asset();
  RuntimeImage moved = std::move(a);
  EXPECT_FALSE(a) << "a moved-from image is empty";
  EXPECT_EQ(moved.asset(), stale);
  moved.reset();
  EXPECT_EQ(runtime_image_texture(stale, renderer), nullptr) << "a released picture draws as nothing";
  EXPECT_EQ(moved.pixels(), nullptr);
  // Adopted right after a release, when a freed id would be the likeliest to come back.
  RuntimeImage c = RuntimeImage::adopt(Pixels::blank(1, 1));
  EXPECT_NE(c.asset(), stale) << "ids are never reused";
  EXPECT_FALSE(RuntimeImage::adopt(Pixels{}));

  // Gives the second picture a texture too, so that there is one to forget. Forgetting comes
  // before the renderer is destroyed, because SDL frees a renderer's textures with it and a
  // remembered pointer would dangle.
  ASSERT_NE(runtime_image_texture(b.asset(), renderer), nullptr);
  forget_runtime_textures(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  EXPECT_EQ(b.width(), 2) << "the pixels outlive the renderer";
}

// The colour at the centre of a screenshot.
SDL_Color centre_of(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  // If the file does not load, this zero colour fails both the green and the white check below.
  SDL_Color c{0, 0, 0, 0};
  if (!loaded) return c;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch;
  SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[s->w / 2], s->format, &c.r, &c.g, &c.b, &c.a);
  SDL_FreeSurface(s);
  return c;
}

TEST(RuntimeImage, IsDrawnLikeAPackagedPicture) {
  Harness h;
  Renderer& r = h.engine().system<Renderer>();
  ASSERT_TRUE(r.open_offscreen(90, 160).ok());
  RuntimeImage photo = RuntimeImage::adopt(testing::solid_pixels(4, 4, 0, 255, 0));
  Object& root = ui::canvas(h.engine(), "Canvas");
  // White as the tint leaves the picture's colours as they are, and it is also what remains to be
  // seen once the picture is gone.
  ui::image(root, "Photo", Place::fill(), Color::white(), photo.asset());
  h.step();
  const std::string file = ::testing::TempDir() + "/runtime_image.png";
  ASSERT_TRUE(r.screenshot(file).ok());
  const SDL_Color drawn = centre_of(file);
  EXPECT_TRUE(drawn.r < 20 && drawn.g > 235 && drawn.b < 20) << "the picture's own pixels are drawn";
  // The element still holds the released id. No step follows, so the next screenshot has to draw
  // the change by itself.
  photo.reset();
  ASSERT_TRUE(r.screenshot(file).ok());
  const SDL_Color gone = centre_of(file);
  EXPECT_TRUE(gone.r > 235 && gone.g > 235 && gone.b > 235) << "a released picture draws as its plain colour";
}

}  // namespace
}  // namespace velora::platform
