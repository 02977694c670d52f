#include "platform/render/sdl_draw.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture_info.hpp"
#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {

constexpr int kSize = 64;
// A texture that shows its orientation: red grows along u, green along v,
// so a turned, mirrored or squashed copy differs everywhere by far more
// than a neighbouring texel does.
constexpr int kTexW = 24, kTexH = 12;
constexpr int kRedStep = 10, kGreenStep = 20;
// One texel of difference in sampling between SDL's triangle rasteriser and
// its copies.
constexpr int kTolerance = kGreenStep + 2;

struct Quad {
  Vec2 c[4];  // counter-clockwise from the lower left, as the renderer lists them
  Vec2 uv[4];
  bool textured = true;
};

// The box (x0, y0)-(x1, y1) in window pixels, its corners listed from
// `first` (0: its lower left) as the renderer lists those of an element
// turned by quarters, with the texture upright in the element or mirrored
// along u.
Quad box(float x0, float y0, float x1, float y1, int first, bool mirrored, bool textured = true) {
  const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  const Vec2 unit[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Quad q;
  q.textured = textured;
  for (int i = 0; i < 4; ++i) {
    q.c[i] = corners[(i + first) % 4];
    q.uv[i] = mirrored ? Vec2{1 - unit[i].x, unit[i].y} : unit[i];
  }
  return q;
}

// The upright box (x0, y0)-(x1, y1) with its texture coordinates listed a
// corner on: the texture turned by a quarter within the box.
Quad turned_texture(float x0, float y0, float x1, float y1) {
  Quad q = box(x0, y0, x1, y1, 0, false);
  for (int i = 0; i < 4; ++i) q.uv[i] = box(0, 0, 1, 1, 0, false).uv[(i + 1) % 4];
  return q;
}

struct Case {
  std::string name;
  std::vector<Quad> quads;
};

class Surface {
 public:
  Surface() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kTexW, kTexH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kTexH; ++y) {
      for (int x = 0; x < kTexW; ++x) {
        static_cast<Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] = SDL_MapRGBA(
            pixels->format, static_cast<Uint8>(x * kRedStep), static_cast<Uint8>(y * kGreenStep), 200, 255);
      }
    }
    texture_ = SDL_CreateTextureFromSurface(renderer_, pixels);
    SDL_FreeSurface(pixels);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  ~Surface() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Texture* texture(const Quad& q) const { return q.textured ? texture_ : nullptr; }
  SDL_Color pixel(int x, int y) const {
    SDL_Color c{};
    SDL_GetRGBA(static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x], surface_->format, &c.r, &c.g,
                &c.b, &c.a);
    return c;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

// The plain triangles, one call each: SDL's software renderer takes a pair of
// triangles on a rectangle for a copy of its own, which is what is checked here.
void draw_as_triangles(const Surface& s, const Quad& q) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{q.c[i].x, q.c[i].y}, white, {q.uv[i].x, q.uv[i].y}};
  const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
  SDL_Texture* texture = s.texture(q);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(s.renderer(), texture, v, 4, first, 3);
  SDL_RenderGeometry(s.renderer(), texture, v, 4, second, 3);
}

TEST(SdlDraw, UprightQuadsLookAsTheirTriangles) {
  const std::vector<Case> cases = {
      {"upright at its own size", {box(10, 10, 10 + kTexW, 10 + kTexH, 0, false)}},
      {"upright and stretched", {box(10.3f, 20.6f, 50.7f, 41.2f, 0, false)}},
      {"half turned", {box(10, 10, 10 + kTexW, 10 + kTexH, 2, false)}},
      {"quarter turned, even size", {box(10, 10, 10 + kTexH, 10 + kTexW, 1, false)}},
      {"quarter turned, odd size", {box(10, 10, 10 + 13, 10 + 25, 1, false)}},
      {"three quarters turned", {box(20.5f, 8.25f, 20.5f + kTexH, 8.25f + kTexW, 3, false)}},
      {"texture turned in an upright box", {turned_texture(10, 10, 10 + kTexH, 10 + kTexW)}},
      {"mirrored", {box(10, 10, 10 + kTexW, 10 + kTexH, 0, true)}},
      {"mirrored and quarter turned", {box(10, 10, 10 + kTexH, 10 + kTexW, 1, true)}},
      {"mirrored and three quarters turned", {box(10, 10, 10 + kTexH, 10 + kTexW, 3, true)}},
      {"a line one pixel thick", {box(4.4f, 30.2f, 60.6f, 31.2f, 0, false, false)}},
      {"a line two pixels thick, textured", {box(4.4f, 30.7f, 60.6f, 32.9f, 0, false)}},
      {"a turned line one pixel thick", {box(30.2f, 4.4f, 31.2f, 60.6f, 1, false)}},
      // Pieces of a rounded panel: each edge between them lies on one pixel row.
      {"pieces meeting on a fractional edge",
       {box(10.5f, 10.4f, 30.6f, 20.7f, 0, false, false), box(10.5f, 20.7f, 30.6f, 31.3f, 0, false, false),
        box(30.6f, 10.4f, 50.2f, 20.7f, 0, false), box(30.6f, 20.7f, 50.2f, 31.3f, 0, false)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface fast, plain;
    SdlDraw draw(fast.renderer());
    for (const Quad& q : c.quads) {
      draw.quad(q.c, {255, 255, 255, 255}, fast.texture(q), q.uv);
      draw_as_triangles(plain, q);
    }
    draw.flush();
    int differ = 0;
    std::string first;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const SDL_Color a = fast.pixel(x, y), b = plain.pixel(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (d > kTolerance && differ++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the triangles', the first at " << first;
  }
}

}  // namespace
}  // namespace velora::platform

namespace velora::platform {
namespace {

// A picture with clear margins round its ink is copied only where the ink
// is: tinted, faded or not, the frame must be the one the whole copy makes,
// and a picture with no ink at all leaves the frame as it was.
TEST(SdlDraw, CopiesOfPicturesWithClearMarginsLookAsWholeCopies) {
  struct Case {
    std::string name;
    SDL_Rect ink;  // where the picture is not fully transparent
    SDL_Color modulation;
  };
  const std::vector<Case> cases = {
      {"ink in the middle", {5, 3, 9, 4}, {255, 255, 255, 255}},
      {"ink in the middle, tinted and faded", {5, 3, 9, 4}, {200, 90, 40, 170}},
      {"ink at a corner", {0, 0, 3, 2}, {255, 255, 255, 255}},
      {"no ink at all", {0, 0, 0, 0}, {90, 200, 255, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Uint32> frames[2];
    for (const bool shortcuts : {true, false}) {
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
      SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kTexW, kTexH, 32, SDL_PIXELFORMAT_RGBA32);
      for (int y = 0; y < kTexH; ++y) {
        for (int x = 0; x < kTexW; ++x) {
          const bool inked = x >= c.ink.x && x < c.ink.x + c.ink.w && y >= c.ink.y && y < c.ink.y + c.ink.h;
          static_cast<Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] = SDL_MapRGBA(
              pixels->format, static_cast<Uint8>(x * kRedStep), static_cast<Uint8>(y * kGreenStep), 200,
              inked ? static_cast<Uint8>(60 + x * 8) : 0);
        }
      }
      std::unique_ptr<TextureInfo> info;
      SDL_Texture* texture = make_picture_texture(renderer, pixels, SDL_PIXELFORMAT_RGBA32, info);
      SDL_FreeSurface(pixels);
      {
        SdlDraw draw(renderer);
        draw.set_shortcuts(shortcuts);
        draw.clear({30, 60, 90, 255});
        draw.fill_rect({0, 0, kSize, kSize / 2}, {250, 250, 250, 120});
        draw.copy(texture, {0, 0, kTexW, kTexH}, {7, 9, kTexW, kTexH}, c.modulation, SDL_FLIP_NONE);
        draw.flush();
      }
      SDL_RenderFlush(renderer);
      const auto* p = static_cast<const Uint32*>(target->pixels);
      frames[shortcuts ? 0 : 1].assign(p, p + kSize * kSize);
      destroy_texture(texture);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(target);
    }
    size_t differ = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
    EXPECT_EQ(differ, 0u) << "pixels unlike the whole copy's";
  }
}

}  // namespace
}  // namespace velora::platform
