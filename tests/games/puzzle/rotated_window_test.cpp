// The geometry behind the puzzle's rotated window: the photo's quad cut by
// the window's quad, with texture coordinates that follow the cut.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/rotated_mask_draw.hpp"

namespace velora {
namespace {
using platform::ClipVertex;
using platform::Vec2;

// A 100×100 photo at the origin; texture v runs downwards.
constexpr ClipVertex kPhoto[4] = {{{0, 0}, {0, 1}}, {{100, 0}, {1, 1}}, {{100, 100}, {1, 0}}, {{0, 100}, {0, 0}}};

// Shoelace formula: the cross products of neighbouring corners add up to twice the area, and the
// modulo closes the outline. The photo gives 20000 / 2 = 10000. The absolute value makes the
// result the same for either winding, and no corners give 0.
float area(const ClipVertex* v, int n) {
  float twice = 0;
  for (int i = 0; i < n; ++i) twice += v[i].p.x * v[(i + 1) % n].p.y - v[(i + 1) % n].p.x * v[i].p.y;
  return std::fabs(twice) / 2;
}

// The corners of a w×h window centred on `c`, turned `degrees` counter-clockwise.
void window(Vec2 c, float w, float h, float degrees, Vec2 out[4]) {
  const float a = degrees * std::numbers::pi_v<float> / 180, cs = std::cos(a), sn = std::sin(a);
  // Corners run counter-clockwise from the lower left. For a 40×20 window at (100, 100) turned 90
  // degrees, the first corner (-20, -10) lands on (110, 80).
  const Vec2 half[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (int i = 0; i < 4; ++i) out[i] = {c.x + half[i].x * cs - half[i].y * sn, c.y + half[i].x * sn + half[i].y * cs};
}

TEST(RotatedWindow, CutKeepsExactlyTheWindowsShare) {
  struct Case {
    const char* what;
    Vec2 centre;
    float w, h, degrees;
    float expected_area;
  };
  // The areas are worked out by hand. The window over the right edge spans x from 80 to 120, so 20
  // × 40 = 800 remains. The one over the corner covers 90 to 110 by 80 to 120, of which 10 × 20 =
  // 200 lies on the photo.
  const Case cases[] = {
      {"inside, upright", {50, 50}, 40, 20, 0, 800},
      {"inside, turned 354°", {50, 50}, 40, 20, 354, 800},
      {"inside, turned 45°", {50, 50}, 30, 30, 45, 900},
      {"over the right edge", {100, 50}, 40, 40, 0, 800},
      {"over a corner, turned 90°", {100, 100}, 40, 20, 90, 200},
      {"bigger than the photo", {50, 50}, 400, 400, 30, 10000},
      {"outside", {300, 300}, 40, 40, 15, 0},
  };
  for (const Case& c : cases) {
    Vec2 quad[4];
    window(c.centre, c.w, c.h, c.degrees, quad);
    // Cutting a convex quad by four edges adds at most one corner per edge, so eight is the limit.
    ClipVertex cut[8];
    const int n = platform::clip_to_quad(kPhoto, 4, quad, cut);
    EXPECT_NEAR(n ? area(cut, n) : 0.f, c.expected_area, 0.05f) << c.what;
    for (int i = 0; i < n; ++i) {
      // Corners made by the cut must interpolate their texture coordinates: a corner at (80, 30)
      // needs u 0.8 and v 0.7.
      EXPECT_NEAR(cut[i].uv.x, cut[i].p.x / 100, 1e-4f) << c.what << ": u follows x";
      EXPECT_NEAR(cut[i].uv.y, 1 - cut[i].p.y / 100, 1e-4f) << c.what << ": v follows y, downwards";
    }
  }
}

TEST(RotatedWindow, AMirroredWindowCutsTheSame) {
  Vec2 quad[4];
  window({50, 50}, 40, 20, 20, quad);
  // The same four corners in reverse order, which turns the winding clockwise.
  const Vec2 mirrored[4] = {quad[3], quad[2], quad[1], quad[0]};
  ClipVertex a[8], b[8];
  const int na = platform::clip_to_quad(kPhoto, 4, quad, a);
  const int nb = platform::clip_to_quad(kPhoto, 4, mirrored, b);
  EXPECT_NEAR(area(a, na), area(b, nb), 0.05f) << "the winding of the window does not matter";
  // Needed beside the comparison above, which two empty cuts would also pass.
  EXPECT_NEAR(area(b, nb), 800, 0.05f) << "the whole window";
}

}  // namespace
}  // namespace velora
