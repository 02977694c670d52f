/*
 * Renders small screens off screen and judges the result in two ways: by pixels read back from a
 * saved PNG, and by the list of draw commands a frame produced. The tests that draw open the
 * offscreen target before the screen starts, then step the harness so that there is a laid-out
 * frame to look at. One further test needs no engine and checks only the viewport arithmetic. The
 * sample screen is shared, so a change to its elements also moves the counts the geometry test
 * expects.
 */
#include "platform/render/renderer.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/render/draw_list.hpp"
#include "platform/services/alerts.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// Builds a small screen with every kind of element.
void sample_screen(Engine& e) {
  Object& root = ui::canvas(e, "Canvas");
  ui::image(root, "Background", Place::fill(), theme::kSkyTop);
  Object& card = ui::panel(root, "Card", Place::center({0, 200}, {900, 700}));
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -40}, {800, 100}), "Velora", type::kTitle);
  ui::label(card, "Body", Place::center({0, 0}, {760, 300}),
            "A longer line of text that has to wrap inside its box, centred line by line.");
  ui::button(card, "ClickPlay", Place::at({0.5f, 0}, {0, 60}, {520, 140}), "Play", [] {});
  Image& bar = ui::image(root, "Bar", Place::at({0.5f, 0}, {0, 300}, {900, 60}), theme::kAccent);
  bar.fill = Image::Fill::Horizontal;
  bar.fill_amount = 0.6f;
  Image& turned = ui::image(root, "Turned", Place::at({0.5f, 0}, {0, 500}, {200, 200}), theme::kSecondary);
  // This is the one element off the axes, and the geometry test relies on there being exactly one.
  turned.object().get<RectTransform>()->rotation.z = 30;
}

// Share of pixels that differ from the letterbox colour of an empty frame.
double busy_share(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  // An unreadable file counts as wholly empty, so the caller's lower bound fails.
  if (!s) return 0;
  // With four bytes to a pixel the rows have no padding, so the loop below can walk the surface as
  // one flat array of w * h values.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  const auto* px = static_cast<const uint32_t*>(rgba->pixels);
  // Mapped with the surface's own format so that whole 32-bit values compare, alpha included.
  const uint32_t empty = SDL_MapRGBA(rgba->format, 0x1B, 0x14, 0x33, 0xFF);
  size_t differ = 0, n = static_cast<size_t>(rgba->w) * rgba->h;
  for (size_t i = 0; i < n; ++i) differ += px[i] != empty;
  SDL_FreeSurface(rgba);
  return static_cast<double>(differ) / static_cast<double>(n);
}

TEST(Renderer, OffscreenScreenshotShowsTheScreen) {
  HarnessDef def;
  def.screens = [](ScreenTable& t) { t.add("Sample", sample_screen); };
  Harness h(std::move(def));
  Renderer& r = h.engine().system<Renderer>();
  // 540 by 960 is itself 9 by 16, so no letterbox bars take a share of the picture. The 0.99 below
  // asks for more than 513216 of the 518400 pixels.
  ASSERT_TRUE(r.open_offscreen(540, 960).ok());
  h.start("Sample");
  h.step();
  const std::string file = testing::TempDir() + "/renderer_sample.png";
  ASSERT_TRUE(r.screenshot(file).ok());
  EXPECT_GT(busy_share(file), 0.99) << "the background covers the viewport";
  // The alert goes up over the running screen and needs the step below to get into a frame. Only
  // the writing of that second shot is checked, not its look.
  h.engine().system<Alerts>().show("Connection Error", "Please check your connection and try again.",
                                   {"Try again", "Quit"});
  h.step();
  ASSERT_TRUE(r.screenshot(testing::TempDir() + "/renderer_alert.png").ok());
}

TEST(Renderer, WideWindowKeepsTheGameViewportAt9By16) {
  const Viewport v = Viewport::fit(1600, 900);
  EXPECT_FLOAT_EQ(v.h, 900);
  // Height is the limit here: 900 * 9 / 16 = 506.25, and the 1093.75 left over is split evenly
  // between the two sides.
  EXPECT_FLOAT_EQ(v.w, 506.25f);
  EXPECT_FLOAT_EQ(v.x, (1600 - 506.25f) / 2);
  const Vec2 back = v.to_canvas(v.to_window({100, 200}));
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
  const Viewport tall = Viewport::fit(540, 1200);
  // Now width is the limit: 540 * 16 / 9 = 960, which leaves 240 rows, 120 of them above the
  // viewport.
  EXPECT_FLOAT_EQ(tall.w, 540);
  EXPECT_FLOAT_EQ(tall.y, (1200 - 960) / 2.f);
}

// SDL's software renderer draws a triangle pair far slower than the same
// rectangle, so only what is really turned may reach it as geometry.
TEST(Renderer, OnlyTurnedElementsAreDrawnAsGeometry) {
  HarnessDef def;
  def.screens = [](ScreenTable& t) {
    t.add("Sample", [](Engine& e) {
      sample_screen(e);
      // The bar exists only once sample_screen has run, so the order of these lines matters.
      Object& mirrored = *e.find("Bar");
      mirrored.get<RectTransform>()->scale.x = -1;  // a flip is still a rectangle
    });
  };
  Harness h(std::move(def));
  Renderer& r = h.engine().system<Renderer>();
  ASSERT_TRUE(r.open_offscreen(540, 960).ok());
  h.start("Sample");
  h.step();
  DrawList list;
  // The list is filled by the draw_frame call that follows, so it has to outlive that call.
  r.record_next_frame(list);
  r.draw_frame();
  int geometry = 0, rectangles = 0;
  for (const DrawCommand& c : list.commands) {
    geometry += c.kind == DrawCommand::Kind::Geometry;
    rectangles += c.kind == DrawCommand::Kind::Copy || c.kind == DrawCommand::Kind::FillRect;
  }
  EXPECT_EQ(geometry, 1) << "only the element turned by 30 degrees";
  EXPECT_GT(rectangles, 10) << "backgrounds, panels, texts and the mirrored bar";
  const size_t recorded = list.commands.size();
  r.draw_frame();
  EXPECT_EQ(list.commands.size(), recorded) << "recording covers one frame only";
}

}  // namespace
}  // namespace velora::platform

namespace velora::platform {
namespace {

// The colour at the centre of the frame.
SDL_Color centre_of(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  // Freeing a null surface does nothing in SDL, so a failed load and a failed conversion both end
  // at the zero colour below.
  SDL_FreeSurface(s);
  if (!rgba) return {};
  // Rows are found by pitch, in bytes. RGBA32 keeps red, green, blue and alpha in that byte order
  // on every platform.
  const auto* p = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
  const SDL_Color c{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return c;
}

// A card with an icon over it, in a group faded to half: as one picture the
// icon shows the black behind the group, never the red card under it.
TEST(Renderer, AFlattenedGroupFadesAsOnePicture) {
  // The unflattened run is the control: it shows that the red channel really tells the two ways of
  // fading apart.
  for (const bool flatten : {true, false}) {
    HarnessDef def;
    def.screens = [flatten](ScreenTable& t) {
      t.add("Group", [flatten](Engine& e) {
        Object& root = ui::canvas(e, "Canvas");
        ui::image(root, "Behind", Place::fill(), Color::black());
        Object& group = ui::node(root, "Group", Place::fill());
        CanvasGroup& fade = group.add<CanvasGroup>();
        fade.alpha = 0.5f;
        fade.flatten = flatten;
        Image& card = ui::image(group, "Card", Place::center({0, 0}, {600, 600}), Color{1, 0, 0, 1});
        // Card and icon share the centre of the screen, so the sampled pixel lies on the icon with
        // the card right under it.
        ui::image(card.object(), "Icon", Place::center({0, 0}, {300, 300}), Color{0, 0, 1, 1});
      });
    };
    Harness h(std::move(def));
    Renderer& r = h.engine().system<Renderer>();
    ASSERT_TRUE(r.open_offscreen(540, 960).ok());
    h.start("Group");
    h.step();
    const std::string file = testing::TempDir() + "/renderer_group.png";
    ASSERT_TRUE(r.screenshot(file).ok());
    const SDL_Color c = centre_of(file);
    // Half of 255 over black is about 128 in both runs, so this proves the fade but not the
    // flattening.
    EXPECT_NEAR(c.b, 128, 3) << "the icon at half";
    if (flatten) {
      EXPECT_LT(c.r, 3) << "no red of the card shows through the icon";
    } else {
      // The card at half over black gives red 128, and the icon at half over that leaves about 64.
      EXPECT_GT(c.r, 50) << "layer by layer, the card shows through (the look a flattened group avoids)";
    }
  }
}

}  // namespace
}  // namespace velora::platform
