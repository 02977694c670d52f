/*
 * Lists the screen backgrounds as pieces whose drawing runs later: a slanted gradient, soft white
 * spots, then a faint scatter of the theme's glyph. Each drawing builds its own random stream from
 * the seed and an index, so the picture does not depend on which worker draws it or when. The
 * order of the random draws is part of the picture: adding or moving one changes what follows.
 */
#include "pictures/art/backgrounds.hpp"

#include "output.hpp"
#include "pictures/art/glyphs.hpp"
#include "pictures/style.hpp"
#include "rng.hpp"

namespace contentgen {

namespace {

using namespace style;

struct Theme {
  Rgb top, bottom;
  Glyph motif;
};

// Light versions of the icon colours, so text and buttons stay readable on top.
const Theme kGameThemes[] = {
    {hex(0xbfe9ff), hex(0x7fb4f5), Glyph::Star},      {hex(0xffd3e6), hex(0xf59ac2), Glyph::Heart},
    {hex(0xd8f7c4), hex(0x8fd88f), Glyph::Star},      {hex(0xe2d3ff), hex(0xa98af0), Glyph::Star},
    {hex(0xd6ecff), hex(0xb8a0ff), Glyph::Question},  {hex(0xffe1c4), hex(0xffa3a0), Glyph::Note},
    {hex(0xcdeeff), hex(0x8fa8f7), Glyph::Check},     {hex(0xc9f6ec), hex(0x7fd6cc), Glyph::Note},
    {hex(0xfff1c2), hex(0xffc58a), Glyph::Star},      {hex(0xeedcff), hex(0xc095ee), Glyph::Replay},
    {hex(0xffd9d9), hex(0xf79aae), Glyph::Magnifier}, {hex(0x6a5fd8), hex(0x241a5c), Glyph::Note},
};
const Theme kHubTheme{hex(0xffe3f1), hex(0xc9b8ff), Glyph::Note};
const Theme kDuelTheme{hex(0xffc1dc), hex(0x9cc9ff), Glyph::Star};

void draw_background(cairo_t* cr, double w, double h, const Theme& theme, uint64_t seed, int index) {
  Rng rng = Rng::for_item(seed, "background", static_cast<uint64_t>(index));
  set_linear(cr, 0, 0, w * 0.3, h, {{0, theme.top}, {1, theme.bottom}});
  cairo_paint(cr);
  for (int i = 0; i < 14; ++i) {
    const double x = rng.uniform(0, w), y = rng.uniform(0, h), r = rng.uniform(40, 160);
    // Fading to fully transparent at the radius leaves the spot without a visible rim.
    set_radial(cr, x, y, 0, r, {{0, {1, 1, 1}, 0.3}, {1, {1, 1, 1}, 0}});
    circle(cr, x, y, r);
    cairo_fill(cr);
  }
  // The motif on a loose grid, so it never clumps.
  const double step = w / 4;
  // At 720 wide the step is 180: columns at 90, 270, 450 and 630, seven rows, 28 glyphs. Each
  // shifts by up to 54 px on either axis, so neighbours in a row stay at least 72 px apart.
  for (double y = step / 2; y < h; y += step)
    for (double x = step / 2; x < w; x += step) {
      const double px = x + rng.uniform(-step * 0.3, step * 0.3), py = y + rng.uniform(-step * 0.3, step * 0.3);
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, rng.uniform(-0.4, 0.4));
      // Drawn as a group and faded once, so overlapping parts of a glyph do not show through each
      // other.
      cairo_push_group(cr);
      draw_glyph(cr, theme.motif, 0, 0, rng.uniform(36, 70), {1, 1, 1});
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.22);
      cairo_restore(cr);
    }
}

}  // namespace

std::vector<ArtPiece> backgrounds(uint64_t seed) {
  std::vector<ArtPiece> pieces;
  pieces.push_back({"UI/bg_hub.png", 720, 1280,
                    [seed](cairo_t* cr, double w, double h) { draw_background(cr, w, h, kHubTheme, seed, 100); }});
  pieces.push_back({"UI/bg_duel.png", 720, 1280,
                    [seed](cairo_t* cr, double w, double h) { draw_background(cr, w, h, kDuelTheme, seed, 101); }});
  // The count must not exceed the entries of kGameThemes, and the game numbers must stay clear of
  // 100 and 101, which pick the streams of the two screens above.
  for (int game = 0; game < 12; ++game) {
    pieces.push_back({"UI/bg_game" + decimal(game) + ".png", 720, 1280, [seed, game](cairo_t* cr, double w, double h) {
                        draw_background(cr, w, h, kGameThemes[game], seed, game);
                      }});
  }
  return pieces;
}

}  // namespace contentgen
