#include "platform/render/steady_layer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {

constexpr int kW = 48, kH = 32;
constexpr int kFrames = 10;

using Kind = DrawCommand::Kind;

// A software renderer on a surface of its own, with a picture to copy whose
// colour the test can change by making a new one (which SDL may well place
// at the freed one's address).
class Target {
 public:
  Target() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    remake_picture({200, 40, 90, 160});
  }
  ~Target() {
    destroy_texture(picture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  void remake_picture(SDL_Color c) {
    destroy_texture(picture_);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    picture_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Texture* picture() const { return picture_; }
  std::vector<Uint32> pixels() const {
    SDL_RenderFlush(renderer_);
    const auto* p = static_cast<const Uint32*>(surface_->pixels);
    return {p, p + kW * kH};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
};

DrawCommand fill(SDL_FRect r, SDL_Color c) {
  return {.kind = Kind::FillRect, .color = c, .blend = SDL_BLENDMODE_BLEND, .dst = r};
}

// A frame that paints well over the target twice in blended pixels, so
// that its steady beginning is worth a picture.
void backdrop(DrawList& l, Target& t) {
  l.commands.push_back({.kind = Kind::NoClip});
  l.commands.push_back({.kind = Kind::Clear, .color = {20, 30, 40, 255}});
  l.commands.push_back(fill({0, 0, kW, kH}, {250, 250, 250, 90}));
  l.commands.push_back({.kind = Kind::Copy,
                        .color = {90, 200, 255, 200},
                        .blend = SDL_BLENDMODE_BLEND,
                        .texture = t.picture(),
                        .rect = {0, 0, 8, 8},
                        .dst = {2.5f, 3.f, 40.f, 25.f}});
}

struct Case {
  std::string name;
  // Builds frame `n`; may change the target's picture before it.
  std::function<void(DrawList&, Target&, int n)> frame;
  bool keeps = true;  // whether the last frames begin with a kept picture
};

// Each frame drawn through the layer must look exactly as the same calls
// played as they are, whatever changed in it since the frames before.
TEST(SteadyLayer, FramesLookAsTheirOwnCallsWhateverChanges) {
  const std::vector<Case> cases = {
      {"the same frame every time", [](DrawList& l, Target& t, int) { backdrop(l, t); }},
      {"a fill over it moves every frame",
       [](DrawList& l, Target& t, int n) {
         backdrop(l, t);
         l.commands.push_back(fill({static_cast<float>(n * 3), 4, 10, 10}, {0, 255, 0, 128}));
       }},
      {"a clip set in the kept calls holds for the moving one after them",
       [](DrawList& l, Target& t, int n) {
         backdrop(l, t);
         l.commands.push_back({.kind = Kind::Clip, .rect = {5, 5, 20, 20}});
         l.commands.push_back(fill({4, 4, 30, 30}, {255, 0, 0, 255}));
         l.commands.push_back(fill({static_cast<float>(n), 0, 30, 30}, {0, 0, 255, 100}));
       }},
      {"a colour under the top changes on the fifth frame",
       [](DrawList& l, Target& t, int n) {
         backdrop(l, t);
         l.commands[2].color = n < 5 ? SDL_Color{250, 250, 250, 90} : SDL_Color{250, 10, 10, 90};
       }},
      {"its picture is remade in another colour on the sixth frame",
       [](DrawList& l, Target& t, int n) {
         if (n == 6) t.remake_picture({10, 250, 40, 255});
         backdrop(l, t);
       }},
      {"a frame too cheap to keep",
       [](DrawList& l, Target&, int) {
         l.commands.push_back({.kind = Kind::Clear, .color = {20, 30, 40, 255}});
         l.commands.push_back(fill({0, 0, 4, 4}, {250, 250, 250, 90}));
       },
       false},
      {"a frame that paints over what was there before its clear",
       [](DrawList& l, Target& t, int) {
         l.commands.push_back(fill({0, 0, kW, kH}, {250, 250, 250, 90}));
         backdrop(l, t);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t;
    SteadyLayer layer(t.renderer(), SDL_PIXELFORMAT_RGBA32);
    DrawList frame, out;
    for (int n = 0; n < kFrames; ++n) {
      frame.clear();
      c.frame(frame, t, n);
      play(t.renderer(), frame);
      const auto expected = t.pixels();
      play(t.renderer(), layer.use(frame, kW, kH, out));
      const auto drawn = t.pixels();
      size_t differ = 0;
      for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != expected[i];
      EXPECT_EQ(differ, 0u) << "pixels unlike the frame's own calls' in frame " << n;
    }
    EXPECT_EQ(layer.kept_calls() > 0, c.keeps);
  }
}

TEST(SteadyLayer, AnotherTargetSizeDropsThePicture) {
  Target t;
  SteadyLayer layer(t.renderer(), SDL_PIXELFORMAT_RGBA32);
  DrawList frame, out;
  backdrop(frame, t);
  for (int n = 0; n < kFrames; ++n) layer.use(frame, kW, kH, out);
  ASSERT_GT(layer.kept_calls(), 0u);
  EXPECT_EQ(&layer.use(frame, kW * 2, kH, out), &frame) << "a picture of the old size was laid on the new target";
  EXPECT_EQ(layer.kept_calls(), 0u);
}

}  // namespace
}  // namespace velora::platform
