/*
 * Draws the widgets of the user interface and lists them for output. ui_art turns two tables,
 * button colours and glyphs, into series of files and then adds the single pieces, each with its
 * path, pixel size and painter. The buttons share one routine that takes their outline as a
 * function and builds base, face and shine from it. Paired pictures, such as full and empty stars
 * or the two parts of a progress bar, come from one painter with a flag, so their outlines match
 * when one is shown in place of the other or on top of it.
 */
#include "pictures/art/ui_art.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "pictures/art/glyphs.hpp"
#include "pictures/style.hpp"

namespace contentgen {

namespace {

using namespace style;

// A row yields two files, a pill and a round button, and its name becomes part of both file names.
// Renaming an entry therefore renames the pictures.
const std::pair<const char*, Rgb> kButtonColours[] = {
    {"pink", kPink},     {"blue", kBlue},     {"green", kGreen},
    {"yellow", kYellow}, {"purple", kPurple}, {"grey", hex(0xa7a3b8)},
};

// Names used in the glyph file names. Star and Heart have no row, so no glyph file is made for
// them; the rating star and life heart have painters of their own.
const std::pair<const char*, Glyph> kGlyphs[] = {
    {"play", Glyph::Play},   {"pause", Glyph::Pause},       {"home", Glyph::Home}, {"replay", Glyph::Replay},
    {"close", Glyph::Close}, {"back", Glyph::Back},         {"next", Glyph::Next}, {"trophy", Glyph::Trophy},
    {"share", Glyph::Share}, {"save", Glyph::Save},         {"lock", Glyph::Lock}, {"check", Glyph::Check},
    {"cross", Glyph::Cross}, {"calendar", Glyph::Calendar}, {"note", Glyph::Note}, {"magnifier", Glyph::Magnifier},
    {"sound", Glyph::Sound}, {"mute", Glyph::Mute},         {"gear", Glyph::Gear}, {"social", Glyph::Social},
    {"clock", Glyph::Clock}, {"question", Glyph::Question}, {"plus", Glyph::Plus},
};

// A raised, glossy shape: darker base below, gradient face, shine on top.
void raised(cairo_t* cr, const std::function<void(double lift)>& shape, Rgb colour, double depth, double top,
            double bottom) {
  // The shape callback must only build a path, moved down by the given lift, and not paint it. It
  // is called three times, because the fill here and the clip below use the path up.
  shape(depth);
  set_colour(cr, darker(colour, 0.35));
  cairo_fill(cr);
  shape(0);
  set_linear(cr, 0, top, 0, bottom, {{0, lighter(colour, 0.25)}, {1, colour}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  set_linear(cr, 0, top, 0, (top + bottom) / 2, {{0, {1, 1, 1}, 0.45}, {1, {1, 1, 1}, 0.05}});
  // The width just has to exceed the button's; the clip cuts it to shape. The shine stops at 45
  // percent of the height, where its gradient has faded from 0.45 to about 0.09.
  cairo_rectangle(cr, 0, top, 10000, (bottom - top) * 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  // Restoring the state lifts the clip but does not bring the path back, so the outline has to be
  // built again. Stroked under the clip, it would lose its outer half.
  shape(0);
  set_colour(cr, darker(colour, 0.4));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void pill_button(cairo_t* cr, double w, double h, Rgb colour) {
  // At 480 by 160 the depth is 12.8: the face spans y 6 to 141.2 and the base 18.8 to 154, which
  // leaves 6 pixels free at the bottom.
  const double depth = h * 0.08;
  raised(
      cr, [&](double lift) { rounded_rect(cr, 6, 6 + lift, w - 12, h - 12 - depth, (h - 12) / 2); }, colour, depth, 6,
      h - depth);
}

void round_button(cairo_t* cr, double w, double h, Rgb colour) {
  const double depth = h * 0.06, r = (w - 12) / 2;
  raised(
      cr, [&](double lift) { circle(cr, w / 2, 6 + r + lift, r); }, colour, depth, 6, 6 + 2 * r);
}

void rating_star(cairo_t* cr, double w, double h, bool filled) {
  const double cx = w / 2, cy = h / 2 + 4, r = w * 0.46;
  // Set first so that the outline's star tips come out round instead of running to long points.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  star_path(cr, cx, cy + 5, r, r * 0.5, 5);
  set_colour(cr, {0, 0, 0}, 0.2);
  cairo_fill(cr);
  star_path(cr, cx, cy, r, r * 0.5, 5);
  if (filled) {
    set_radial(cr, cx - r * 0.2, cy - r * 0.3, 0, r * 1.2, {{0, hex(0xfff3a0)}, {0.6, kYellow}, {1, kOrange}});
  } else {
    set_colour(cr, hex(0xd9d5e6));
  }
  cairo_fill_preserve(cr);
  set_colour(cr, filled ? darker(kOrange, 0.25) : hex(0x9e98b3));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  if (filled) {
    // A smaller pale star, moved slightly up and left, serves as the highlight; the empty star
    // stays flat.
    star_path(cr, cx - r * 0.06, cy - r * 0.1, r * 0.45, r * 0.22, 5);
    set_colour(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
  }
}

void life_heart(cairo_t* cr, double w, double h, bool full) {
  const double cx = w / 2, cy = h / 2;
  // The shadow is the same heart 5 pixels lower, drawn before the body so that only its lower rim
  // shows.
  heart_path(cr, cx, cy + 5, w * 0.86);
  set_colour(cr, {0, 0, 0}, 0.2);
  cairo_fill(cr);
  heart_path(cr, cx, cy, w * 0.86);
  if (full) set_radial(cr, cx - w * 0.15, cy - h * 0.2, 0, w * 0.6, {{0, hex(0xff9db4)}, {1, kRed}});
  else set_colour(cr, hex(0xd9d5e6));
  cairo_fill_preserve(cr);
  set_colour(cr, full ? darker(kRed, 0.35) : hex(0x9e98b3));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  if (full) {
    ellipse(cr, cx - w * 0.2, cy - h * 0.16, w * 0.1, w * 0.06, -0.6);
    set_colour(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
  }
}

void flower(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = w * 0.22;
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3;
    // The petal's centre lies r from the middle and the ellipse is turned by the same angle, so
    // its long side points outwards. It reaches 2.05 r, about 58 of the 64 pixels available at
    // size 128.
    ellipse(cr, cx + r * std::cos(a), cy + r * std::sin(a), r * 1.05, r * 0.72, a);
    // The gradient is centred on the flower rather than on the petal, so the petals are pale
    // towards the middle and pink at their tips.
    set_radial(cr, cx, cy, r * 0.3, r * 2.2, {{0, hex(0xffd6e8)}, {1, kPink}});
    cairo_fill_preserve(cr);
    set_colour(cr, darker(kPink, 0.35));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // Comes last to cover the inner ends of the petals, which overlap each other there.
  circle(cr, cx, cy, r * 0.7);
  set_radial(cr, cx - r * 0.2, cy - r * 0.2, 0, r, {{0, hex(0xfff3a0)}, {1, kOrange}});
  cairo_fill_preserve(cr);
  set_colour(cr, darker(kOrange, 0.3));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void panel(cairo_t* cr, double w, double h) {
  // Radius and margins are fixed pixels, so the tall and the small panel get the same border and
  // corners.
  const double r = 48;
  rounded_rect(cr, 8, 16, w - 16, h - 20, r);
  set_colour(cr, {0, 0, 0}, 0.22);
  cairo_fill(cr);
  rounded_rect(cr, 8, 8, w - 16, h - 20, r);
  set_colour(cr, kPurple);
  cairo_fill(cr);
  // Inset by 14 pixels on all four sides of the purple body. The radius shrinks by the same 14,
  // which keeps the border equally wide around the corners.
  rounded_rect(cr, 22, 22, w - 44, h - 48, r - 14);
  set_linear(cr, 0, 22, 0, h, {{0, kCream}, {1, hex(0xf4ecff)}});
  cairo_fill(cr);
  set_colour(cr, lighter(kPurple, 0.6), 0.5);
  for (double y = 60; y < h - 40; y += 46)
    for (double x = 60 + (static_cast<int>(y) / 46 % 2) * 23; x < w - 50; x += 46) {
      circle(cr, x, y, 3);
      cairo_fill(cr);
    }
}

void hub_tile(cairo_t* cr, double w, double h) {
  // The fill and the outline below both use the path raised_body leaves, so the fill must preserve
  // it.
  raised_body(cr, w, h, 40, 0.2);
  set_colour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  set_colour(cr, lighter(kPurple, 0.4));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void bar(cairo_t* cr, double w, double h, bool fill) {
  // Half of the inner height h - 4, so the ends are full half circles: at 48 pixels the radius is
  // 22 and the inner height 44.
  const double r = h / 2 - 2;
  rounded_rect(cr, 2, 2, w - 4, h - 4, r);
  if (fill) {
    set_linear(cr, 0, 2, 0, h, {{0, lighter(kGreen, 0.35)}, {1, darker(kGreen, 0.1)}});
    cairo_fill_preserve(cr);
    set_colour(cr, darker(kGreen, 0.35));
  } else {
    // Slightly see-through, so the background shows a little through the empty part of the bar.
    set_colour(cr, hex(0x4a4266), 0.85);
    cairo_fill_preserve(cr);
    set_colour(cr, {1, 1, 1}, 0.9);
  }
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  if (fill) {
    rounded_rect(cr, 12, 8, w - 24, h * 0.3, h * 0.15);
    set_colour(cr, {1, 1, 1}, 0.4);
    cairo_fill(cr);
  }
}

void banner(cairo_t* cr, double w, double h) {
  raised_body(cr, w, h, 30, 0.2);
  set_linear(cr, 0, 0, w, 0, {{0, kCream}, {1, hex(0xffe7f3)}});
  cairo_fill_preserve(cr);
  set_colour(cr, kPink);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  rounded_rect(cr, w - 140, h / 2 - 36, 110, 64, 32);
  set_colour(cr, kPink);
  cairo_fill(cr);
  // Centred on the pill drawn just before: 110 wide from w - 140 puts its middle at w - 85, and 64
  // high from h / 2 - 36 puts it at h / 2 - 4. Move both together.
  draw_glyph(cr, Glyph::Next, w - 85, h / 2 - 4, 40, {1, 1, 1});
}

// What a promotion banner shows until its article's picture arrives: a
// soft tile with a note and two sparkles, in the banner's own colours.
void thumb_placeholder(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 4, 4, w - 8, h - 8, 28);
  set_linear(cr, 0, 0, w, h, {{0, hex(0xffd9ec)}, {1, hex(0xe4d8ff)}});
  cairo_fill(cr);
  // Sizes and places are fractions of the tile. draw_glyph takes its own colour, so the gradient
  // set above does not carry over.
  draw_glyph(cr, Glyph::Note, w * 0.48, h * 0.52, w * 0.5, kPurple);
  draw_glyph(cr, Glyph::Star, w * 0.78, h * 0.24, w * 0.16, kPink);
  draw_glyph(cr, Glyph::Star, w * 0.22, h * 0.78, w * 0.11, kPink);
}

void indicator(cairo_t* cr, double w, double h) {
  // The 3 pixel margin holds the outer half of the outline, 1.5 pixels, so the ring is not cut at
  // the border.
  circle(cr, w / 2, h / 2, w / 2 - 3);
  set_colour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  set_colour(cr, hex(0xc9c4da));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void knob(cairo_t* cr, double w, double h) {
  // At 64 pixels the lowered shadow ends at 32 + 3 + 27 = 62, just inside the picture.
  circle(cr, w / 2, h / 2 + 3, w / 2 - 5);
  set_colour(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  circle(cr, w / 2, h / 2, w / 2 - 5);
  set_radial(cr, w * 0.4, h * 0.35, 0, w * 0.6, {{0, {1, 1, 1}}, {1, hex(0xdcd6ee)}});
  cairo_fill_preserve(cr);
  set_colour(cr, kPurple);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

}  // namespace

std::vector<ArtPiece> ui_art() {
  std::vector<ArtPiece> pieces;
  for (const auto& [name, colour] : kButtonColours) {
    // Copied into the function, so the painter depends on nothing from the loop when it runs
    // later.
    const Rgb c = colour;
    pieces.push_back({std::string("UI/button_") + name + ".png", 480, 160,
                      [c](cairo_t* cr, double w, double h) { pill_button(cr, w, h, c); }});
    pieces.push_back({std::string("UI/button_round_") + name + ".png", 160, 160,
                      [c](cairo_t* cr, double w, double h) { round_button(cr, w, h, c); }});
  }
  for (const auto& [name, glyph] : kGlyphs) {
    const Glyph g = glyph;
    pieces.push_back({std::string("UI/glyph_") + name + ".png", 128, 128, [g](cairo_t* cr, double w, double h) {
                        // At 0.78 of the width the glyph is about 100 of 128 pixels, which leaves
                        // a margin for the shadow 5 pixels below it.
                        draw_glyph_raised(cr, g, w / 2, h / 2, w * 0.78, {1, 1, 1});
                      }});
  }
  pieces.push_back(
      {"UI/star_filled.png", 128, 128, [](cairo_t* cr, double w, double h) { rating_star(cr, w, h, true); }});
  pieces.push_back(
      {"UI/star_empty.png", 128, 128, [](cairo_t* cr, double w, double h) { rating_star(cr, w, h, false); }});
  pieces.push_back({"UI/heart.png", 128, 128, [](cairo_t* cr, double w, double h) { life_heart(cr, w, h, true); }});
  pieces.push_back(
      {"UI/heart_empty.png", 128, 128, [](cairo_t* cr, double w, double h) { life_heart(cr, w, h, false); }});
  pieces.push_back({"UI/flower.png", 128, 128, flower});
  pieces.push_back({"UI/panel.png", 720, 960, panel});
  // The same painter at half the height; it simply fits fewer rows of dots.
  pieces.push_back({"UI/panel_small.png", 720, 480, panel});
  pieces.push_back({"UI/tile.png", 200, 200, hub_tile});
  pieces.push_back({"UI/bar_back.png", 600, 48, [](cairo_t* cr, double w, double h) { bar(cr, w, h, false); }});
  pieces.push_back({"UI/bar_fill.png", 600, 48, [](cairo_t* cr, double w, double h) { bar(cr, w, h, true); }});
  pieces.push_back({"UI/banner.png", 1000, 180, banner});
  pieces.push_back({"UI/thumb_placeholder.png", 200, 200, thumb_placeholder});
  pieces.push_back({"UI/indicator.png", 48, 48, indicator});
  pieces.push_back({"UI/knob.png", 64, 64, knob});
  return pieces;
}

}  // namespace contentgen
