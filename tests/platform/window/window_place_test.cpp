// A saved window place is kept when it is fine, and otherwise brought back
// onto a connected display at a readable size.
#include "platform/window/window_place.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

// Each rectangle is x, y, width, height. The size is settled within the minimum and the display,
// then the place is moved only as far as needed to fit.
TEST(WindowPlace, ASavedPlaceComesBackWithinReachAndReadable) {
  const std::vector<PixelRect> one = {{0, 0, 1280, 1024}};
  // The second display spans x 1280 to 3200. A window at 1200 has 80 of its 540 pixels on the
  // first display and 460 on the second, so it moves to 1280; one at 4000 ends at 3200 - 540 =
  // 2660.
  const std::vector<PixelRect> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
  const struct {
    const char* what;
    PixelRect saved;
    std::vector<PixelRect> displays;
    PixelRect placed;
  } cases[] = {
      {"fine as it is", {100, 50, 540, 960}, one, {100, 50, 540, 960}},
      {"off to the right", {5000, 50, 540, 960}, one, {740, 50, 540, 960}},
      {"off the top left", {-2000, -900, 540, 960}, one, {0, 0, 540, 960}},
      {"hanging off the bottom", {100, 900, 540, 960}, one, {100, 64, 540, 960}},
      {"too small to read", {100, 50, 60, 60}, one, {100, 50, kMinWindowWidth, kMinWindowHeight}},
      {"larger than the display", {0, 0, 2000, 3000}, one, {0, 0, 1280, 1024}},
      {"on the second display", {1500, 20, 540, 960}, two, {1500, 20, 540, 960}},
      {"mostly on the second display", {1200, 20, 540, 960}, two, {1280, 20, 540, 960}},
      {"where a third display was", {4000, 100, 540, 960}, two, {2660, 100, 540, 960}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place_on_displays(c.saved, c.displays), c.placed) << c.what;
  }
}

}  // namespace
}  // namespace velora::platform
