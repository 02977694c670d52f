// The culling against the frames it must keep the same: each case is a small
// frame drawn both whole and culled by SDL's software renderer, which must
// give the same pixels, and culled to the number of calls the case expects.
#include "platform/render/draw_culling.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velora::platform {
namespace {

// Used for the surface, the cull and the pixel buffer alike; culling for another size would judge
// covers against the wrong edges.
constexpr int kW = 64, kH = 48;
using Kind = DrawCommand::Kind;

struct Target {
  // Declared before the renderer, whose initializer uses it: members are initialized in order of
  // declaration.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* opaque = nullptr;  // 16×16, every texel its own colour
  // Torn down in reverse order of creation: the texture belongs to the renderer, and the renderer
  // draws into the surface.
  ~Target() {
    if (opaque) SDL_DestroyTexture(opaque);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Target() {
    std::vector<uint32_t> texels(16 * 16);
    // The top byte is alpha in ABGR8888, so every texel is opaque. The odd multiplier keeps the
    // low 24 bits different for all 256 texels, so a shifted copy changes pixels.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u);
    opaque = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(opaque, nullptr, texels.data(), 16 * 4);
  }
  std::vector<uint32_t> draw(const DrawList& list) {
    // Both frames start from the same grey, so a pixel that only one of them paints shows up as a
    // difference.
    SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
    SDL_RenderClear(renderer);
    play(renderer, list);
    // A list may end with its clip still set, which would otherwise carry over into the next draw.
    SDL_RenderSetClipRect(renderer, nullptr);
    std::vector<uint32_t> pixels(kW * kH);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kW * 4);
    return pixels;
  }
};

DrawCommand clear() { return {.kind = Kind::Clear, .color = {20, 30, 40, 255}}; }
DrawCommand fill(float x, float y, float w, float h, Uint8 alpha = 255) {
  // Only alpha 255 gives an unblended fill, the kind that can hide what lies below it.
  return {.kind = Kind::FillRect,
          .color = {200, 100, 50, alpha},
          .blend = alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
          .dst = {x, y, w, h}};
}
DrawCommand copy(SDL_Texture* t, float x, float y, float w, float h, SDL_BlendMode blend, double angle = 0) {
  return {.kind = Kind::Copy,
          .color = {255, 255, 255, 255},
          .blend = blend,
          .texture = t,
          .rect = {0, 0, 16, 16},
          .dst = {x, y, w, h},
          .angle = angle};
}
DrawCommand clip(int x, int y, int w, int h) { return {.kind = Kind::Clip, .rect = {x, y, w, h}}; }
DrawCommand no_clip() { return {.kind = Kind::NoClip}; }

TEST(DrawCulling, DropsAndTrimsOnlyWhatLaterOpaqueDrawsPaintOver) {
  Target t;
  ASSERT_TRUE(t.renderer && t.opaque) << SDL_GetError();
  struct Case {
    const char* name;
    std::vector<DrawCommand> frame;
    size_t kept;  // calls left, strips of a trimmed fill counted one each
  };
  // The counts follow from the rectangles. The shadow spans rows 14 to 34 and its card rows 10 to
  // 30 over the same columns, so one strip of 20 by 4 remains beside the card: two calls. Under
  // the 20 by 20 clip, the large translucent fill shows only where the last fill paints, so it
  // goes and three calls remain.
  const std::vector<Case> cases = {
      {"a clear under an opaque fill of the whole target", {clear(), fill(0, 0, kW, kH)}, 1},
      {"a clear under a translucent fill stays", {clear(), fill(0, 0, kW, kH, 128)}, 2},
      {"a clear beside a fill that leaves a border stays", {clear(), fill(0, 0, kW, kH - 1)}, 2},
      {"a shadow under its card keeps the strip that shows", {fill(10, 14, 20, 20, 70), fill(10, 10, 20, 20)}, 2},
      {"a fill under an opaque copy goes", {fill(8, 8, 8, 8, 90), copy(t.opaque, 4, 4, 32, 32, SDL_BLENDMODE_NONE)}, 1},
      {"a fill under a blended copy stays", {fill(8, 8, 8, 8), copy(t.opaque, 4, 4, 32, 32, SDL_BLENDMODE_BLEND)}, 2},
      {"a fill under a turned opaque copy stays",
       {fill(8, 8, 8, 8), copy(t.opaque, 40, 4, 32, 32, SDL_BLENDMODE_NONE, 90)},
       2},
      {"a fill on fractional pixels partly covered stays whole",
       {fill(10.5f, 14.25f, 20, 20, 70), fill(10, 10, 20, 20)},
       2},
      {"a fill is hidden where its clip lets it show",
       {clip(0, 0, 20, 20), fill(0, 0, kW, kH, 90), no_clip(), fill(0, 0, 20, 20)},
       3},
      {"a cover counts only inside its own clip",
       {fill(30, 30, 10, 10), clip(0, 0, 20, 20), fill(0, 0, kW, kH), no_clip()},
       4},
      {"a rectangle copy drawn past its corners is kept where a pixel may show",
       {copy(t.opaque, 9.5f, 9.5f, 16, 16, SDL_BLENDMODE_BLEND), fill(10, 10, 15, 15)},
       2},
      {"draws after the cover are all kept",
       {fill(0, 0, kW, kH), fill(5, 5, 10, 10, 100), copy(t.opaque, 20, 20, 16, 16, SDL_BLENDMODE_BLEND)},
       3},
  };
  // One object culls all the cases in turn, so anything it wrongly carried over from an earlier
  // frame would show.
  DrawCulling culling;
  for (const Case& c : cases) {
    DrawList whole, culled;
    whole.commands = c.frame;
    culling.cull(whole, kW, kH, culled);
    EXPECT_EQ(culled.commands.size(), c.kept) << c.name;
    // The count alone could be right with the wrong call dropped; the pixels settle it.
    EXPECT_EQ(t.draw(culled), t.draw(whole)) << c.name << ": the culled frame looks different";
  }
}

TEST(DrawCulling, GeometryUnderACoverGoesAndCoversNothing) {
  Target t;
  DrawList whole, culled;
  const SDL_Color c{10, 200, 10, 255};
  // The corners lie between 12 and 20 on both axes, inside the cover from 10 to 22 drawn last. The
  // translucent fill runs from 4 to 34 and so sticks out on all four sides.
  whole.vertices = {{{12, 12}, c, {}}, {{20, 12}, c, {}}, {{16, 20}, c, {}}};
  whole.indices = {0, 1, 2};
  const DrawCommand triangle{.kind = Kind::Geometry, .first_vertex = 0, .vertex_count = 3, .index_count = 3};
  whole.commands = {fill(4, 4, 30, 30, 90), triangle, fill(10, 10, 12, 12)};
  DrawCulling culling;
  culling.cull(whole, kW, kH, culled);
  ASSERT_EQ(culled.commands.size(), 5u) << "the translucent fill's four strips and the cover; the triangle goes";
  for (const DrawCommand& d : culled.commands) EXPECT_NE(d.kind, Kind::Geometry) << "the triangle lies under the cover";
  EXPECT_EQ(t.draw(culled), t.draw(whole));

  // The triangle now comes last, and the fill lies within its bounding box but not wholly within
  // its shape: taking the box for a cover would lose visible pixels.
  whole.commands = {fill(12, 12, 6, 6), triangle};
  // The same output list is used again, so cull has to replace the five earlier commands and not
  // add to them.
  culling.cull(whole, kW, kH, culled);
  EXPECT_EQ(culled.commands.size(), 2u) << "geometry paints over nothing it could hide";
}

}  // namespace
}  // namespace velora::platform
