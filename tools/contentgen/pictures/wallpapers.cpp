/*
 * Composes the reward wallpapers, each from its index and a seed. The renderer derives a colour
 * scheme and a random generator, bundles them with the canvas and the looks into a Scene, and
 * hands that to one of the compositions, chosen by index. Compositions paint straight onto the
 * canvas from back to front with the shared helpers, so the order of their calls decides what
 * covers what. The helpers also draw from the one generator, so adding or moving a random call
 * changes everything random after it.
 */
#include "pictures/wallpapers.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "core/velora_tables.hpp"
#include "pictures/backdrop.hpp"
#include "pictures/person/person.hpp"
#include "pictures/style.hpp"
#include "rng.hpp"

namespace contentgen {

namespace {

constexpr double W = kWallpaperWidth, H = kWallpaperHeight;
constexpr double kPi = std::numbers::pi;

// Holds references to the generator and the looks, so it must not outlive them. A const Scene
// still advances the generator, because rng is a reference.
struct Scene {
  cairo_t* cr;
  Rng& rng;
  const std::vector<person::Look>& looks;
  int index;
  Rgb light, deep, pop;  // background colours and an accent that stands out on them

  // Steps through the looks 8 at a time from a start that moves by 5 per wallpaper. With 21 looks,
  // index 2 gives 10, 18, 5 for k = 0, 1, 2, and no look repeats before k = 21, as 8 and 21 share
  // no factor. A list whose length shares a factor with 8 would repeat sooner, and an empty one
  // would divide by zero.
  const person::Look& member(int k) const {
    const auto n = looks.size();
    return looks[(static_cast<std::size_t>(index) * 5 + static_cast<std::size_t>(k) * 8) % n];
  }
  std::string song() const {
    const auto& songs = velora::tables::kSongs;
    return std::string(songs[static_cast<std::size_t>(index * 3) % songs.size()]);
  }
  // Looks the name up through the member stored in the look, so the caption matches the face drawn
  // for the same k.
  std::string name(int k) const {
    return std::string(velora::tables::kMembers[static_cast<std::size_t>(member(k).member)]);
  }
};

void sky(const Scene& s) {
  set_linear(s.cr, 0, 0, W * 0.4, H, {{0, s.light}, {1, s.deep}});
  cairo_paint(s.cr);
}

void rays(const Scene& s, double cx, double cy, int count, double alpha) {
  set_colour(s.cr, {1, 1, 1}, alpha);
  for (int i = 0; i < count; ++i) {
    // Each wedge covers half a step, which leaves equal gaps: 20 rays start 18 degrees apart and
    // are 9 degrees wide.
    const double a = i * 2 * kPi / count;
    cairo_move_to(s.cr, cx, cy);
    cairo_arc(s.cr, cx, cy, H * 1.5, a, a + kPi / count);
    cairo_close_path(s.cr);
    cairo_fill(s.cr);
  }
}

void confetti(const Scene& s, int count, double y0 = 0, double y1 = H) {
  for (int i = 0; i < count; ++i) {
    const double x = s.rng.uniform(0, W), y = s.rng.uniform(y0, y1);
    const double r = s.rng.uniform(8, 22);
    // The bounds must match the eight entries of kBrights.
    const Rgb c = style::kBrights[static_cast<std::size_t>(s.rng.between(0, 7))];
    cairo_save(s.cr);
    cairo_translate(s.cr, x, y);
    cairo_rotate(s.cr, s.rng.uniform(0, kPi));
    set_colour(s.cr, c, 0.9);
    switch (s.rng.between(0, 3)) {
      case 0:
        circle(s.cr, 0, 0, r * 0.6);
        break;
      case 1:
        star_path(s.cr, 0, 0, r, r * 0.45, 5);
        break;
      case 2:
        rounded_rect(s.cr, -r, -r * 0.35, 2 * r, r * 0.7, r * 0.3);
        break;
      default:
        heart_path(s.cr, 0, 0, r * 1.6);
        break;
    }
    cairo_fill(s.cr);
    cairo_restore(s.cr);
  }
}

void sparkles(const Scene& s, int count, double y0 = 0, double y1 = H) {
  for (int i = 0; i < count; ++i) {
    const double x = s.rng.uniform(0, W), y = s.rng.uniform(y0, y1), r = s.rng.uniform(4, 18);
    set_colour(s.cr, {1, 1, 1}, s.rng.uniform(0.5, 0.95));
    star_path(s.cr, x, y, r, r * 0.28, 4);
    cairo_fill(s.cr);
  }
}

void title(const Scene& s, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline) {
  TextStyle t{"DejaVu Sans Bold", size, fill};
  t.outline_width = size * 0.06;
  t.outline = outline;
  t.shadow = size * 0.06;
  t.max_width = W * 0.9;
  draw_text(s.cr, text, t, cx, cy);
}

void caption(const Scene& s, const std::string& text, double cx, double cy, double size, Rgb fill) {
  TextStyle t{"DejaVu Sans Bold", size, fill};
  t.max_width = W * 0.85;
  draw_text(s.cr, text, t, cx, cy);
}

// A song title on a rounded label.
void song_label(const Scene& s, double cx, double cy, double size) {
  const std::string text = "\u266A " + s.song();
  TextStyle t{"DejaVu Sans Bold", size, style::kInk};
  // The text is measured before max_width is set, and the label gets 0.8 of the size as padding on
  // each side. The cap on the label is wider than the one on the text, 0.92 against 0.88 of the
  // canvas, so a long title keeps some margin. The corner radius is half the height, which makes
  // the ends round.
  const double w = std::min(text_width(s.cr, text, t) + size * 1.6, W * 0.92);
  rounded_rect(s.cr, cx - w / 2, cy - size * 0.95, w, size * 1.9, size * 0.95);
  set_colour(s.cr, {1, 1, 1}, 0.92);
  cairo_fill(s.cr);
  t.fill = darker(s.deep, 0.35);
  t.max_width = W * 0.88;
  draw_text(s.cr, text, t, cx, cy);
}

void bust(const Scene& s, const person::Look& look, double x, double y, double face_width, double tilt = 0,
          person::Expression e = person::Expression::Smile) {
  person::Pose pose;
  pose.expression = e;
  person::draw_person(s.cr, look, {x, y, face_width, tilt}, pose);
}

// A round portrait of the member's face.
void token(const Scene& s, const person::Look& look, double cx, double cy, double r) {
  // The outer save limits the clip to the portrait, and the inner one limits the shift that puts
  // the backdrop's origin at the circle's top left corner.
  cairo_save(s.cr);
  circle(s.cr, cx, cy, r);
  cairo_clip(s.cr);
  cairo_save(s.cr);
  cairo_translate(s.cr, cx - r, cy - r);
  draw_backdrop(s.cr, look, 2 * r, 2 * r, s.index);
  cairo_restore(s.cr);
  bust(s, look, cx, cy + r * 0.1, r * 1.15, 0, person::Expression::Grin);
  cairo_restore(s.cr);
  set_colour(s.cr, {1, 1, 1});
  cairo_set_line_width(s.cr, r * 0.07);
  // The circle is added again because clipping used up the first path. Stroking after the restore
  // keeps the outer half of the ring, which the clip would cut off.
  circle(s.cr, cx, cy, r);
  cairo_stroke(s.cr);
}

void spotlight(const Scene& s) {
  sky(s);
  rays(s, W / 2, 1180, 20, 0.13);
  soft_glow(s.cr, W / 2, 1050, 620, 0.5);
  confetti(s, 40, 520, 1000);
  bust(s, s.member(0), W / 2, 1170, 500);
  title(s, style::kGroupName, W / 2, 220, 190, {1, 1, 1}, darker(s.deep, 0.3));
  caption(s, s.name(0), W / 2, 380, 84, darker(s.deep, 0.45));
  song_label(s, W / 2, 500, 40);
}

void trio(const Scene& s) {
  sky(s);
  sparkles(s, 70, 0, 1100);
  soft_glow(s.cr, W / 2, 1150, 700, 0.35);
  // The side members lean towards the middle, and the centre one is drawn last to stand in front
  // of both.
  bust(s, s.member(1), 250, 1240, 300, 0.08);
  bust(s, s.member(2), 830, 1240, 300, -0.08);
  bust(s, s.member(0), W / 2, 1230, 360, 0, person::Expression::Grin);
  set_linear(s.cr, 0, 1500, 0, H, {{0, s.deep, 0}, {1, darker(s.deep, 0.3), 0.9}});
  cairo_rectangle(s.cr, 0, 1500, W, H - 1500);
  cairo_fill(s.cr);
  title(s, style::kGroupName, W / 2, 1700, 180, {1, 1, 1}, s.pop);
  // Names follow the faces from left to right, hence 1, 0, 2.
  caption(s, s.name(1) + " \u00B7 " + s.name(0) + " \u00B7 " + s.name(2), W / 2, 1840, 46, {1, 1, 1});
  song_label(s, W / 2, 300, 46);
}

void lettering(const Scene& s) {
  sky(s);
  set_colour(s.cr, {1, 1, 1}, 0.12);
  // The stripes slant right by H / 2 on the way down, so they start far off the left edge to cover
  // the bottom left corner as well.
  for (double x = -H; x < W + H; x += 120) {
    cairo_move_to(s.cr, x, 0);
    cairo_line_to(s.cr, x + 55, 0);
    cairo_line_to(s.cr, x + 55 + H * 0.5, H);
    cairo_line_to(s.cr, x + H * 0.5, H);
    cairo_close_path(s.cr);
    cairo_fill(s.cr);
  }
  confetti(s, 70);
  cairo_save(s.cr);
  cairo_translate(s.cr, W / 2, 760);
  cairo_rotate(s.cr, -0.14);
  // Echoes go from the farthest offset, 42, to the nearest, 14, and the title then covers them at
  // 0.
  for (int k = 3; k >= 1; --k) {
    TextStyle echo{"DejaVu Sans Bold", 220, s.pop, 0.35};
    draw_text(s.cr, style::kGroupName, echo, k * 14, k * 14);
  }
  title(s, style::kGroupName, 0, 0, 220, {1, 1, 1}, darker(s.deep, 0.35));
  cairo_restore(s.cr);
  song_label(s, W / 2, 1020, 50);
  for (int k = 0; k < 5; ++k) token(s, s.member(k), 130 + k * 205, 1560 + (k % 2) * 110, 96);
}

void polaroid(const Scene& s, const person::Look& look, const std::string& label, double cx, double cy, double width,
              double angle) {
  // The picture is a square with a 22 px border at the top and sides, and the extra height leaves
  // room for the label. A width of 500 gives a 456 px picture on a 606 px card, with 128 px below
  // it.
  const double pic = width - 44, height = pic + 150;
  cairo_save(s.cr);
  cairo_translate(s.cr, cx, cy);
  cairo_rotate(s.cr, angle);
  set_colour(s.cr, {0, 0, 0}, 0.22);
  rounded_rect(s.cr, -width / 2 + 12, -height / 2 + 16, width, height, 10);
  cairo_fill(s.cr);
  set_colour(s.cr, style::kCream);
  rounded_rect(s.cr, -width / 2, -height / 2, width, height, 8);
  cairo_fill(s.cr);
  cairo_save(s.cr);
  cairo_rectangle(s.cr, -pic / 2, -height / 2 + 22, pic, pic);
  cairo_clip(s.cr);
  cairo_translate(s.cr, -pic / 2, -height / 2 + 22);
  draw_backdrop(s.cr, look, pic, pic, s.index + 3);
  bust(s, look, pic / 2, pic * 0.52, pic * 0.42, 0, person::Expression::Grin);
  cairo_restore(s.cr);
  TextStyle hand{"DejaVu Serif Bold Italic", 50, style::kInk};
  draw_text(s.cr, label, hand, 0, height / 2 - 64);
  // A strip of tape across the card's top edge, drawn outside the picture's clip.
  set_colour(s.cr, lighter(s.pop, 0.4), 0.75);
  cairo_rectangle(s.cr, -70, -height / 2 - 22, 140, 46);
  cairo_fill(s.cr);
  cairo_restore(s.cr);
}

void polaroids(const Scene& s) {
  sky(s);
  set_colour(s.cr, {1, 1, 1}, 0.25);
  for (double y = 30; y < H; y += 70)
    for (double x = ((static_cast<int>(y) / 70) % 2) * 35; x < W; x += 70) {
      circle(s.cr, x, y, 7);
      cairo_fill(s.cr);
    }
  polaroid(s, s.member(0), s.name(0), 330, 520, 500, -0.12);
  polaroid(s, s.member(1), s.name(1), 760, 960, 480, 0.09);
  polaroid(s, s.member(2), s.name(2), 360, 1420, 480, -0.05);
  confetti(s, 24);
  title(s, style::kGroupName, 770, 1770, 130, {1, 1, 1}, darker(s.deep, 0.3));
}

void night(const Scene& s) {
  // Only sets the source, so the same gradient can fill the page and later cut the moon. The cut
  // blends in as long as the transform is the same both times.
  auto sky_source = [&] {
    set_linear(s.cr, 0, 0, 0, H, {{0, darker(s.deep, 0.6)}, {0.6, darker(s.deep, 0.3)}, {1, s.deep}});
  };
  sky_source();
  cairo_paint(s.cr);
  sparkles(s, 140, 0, H * 0.8);
  // Crescent moon.
  set_colour(s.cr, hex(0xfff2b8));
  circle(s.cr, 820, 300, 130);
  cairo_fill(s.cr);
  sky_source();  // the bite out of the moon is the sky itself
  circle(s.cr, 880, 260, 118);
  cairo_fill(s.cr);
  // A constellation.
  set_colour(s.cr, {1, 1, 1}, 0.6);
  cairo_set_line_width(s.cr, 3);
  double px = 120, py = 620;
  for (int i = 0; i < 6; ++i) {
    // Each link moves right by at least 60, so the chain never crosses itself.
    const double nx = px + s.rng.uniform(60, 130), ny = py + s.rng.uniform(-90, 90);
    cairo_move_to(s.cr, px, py);
    cairo_line_to(s.cr, nx, ny);
    cairo_stroke(s.cr);
    star_path(s.cr, px, py, 14, 5, 4);
    cairo_fill(s.cr);
    px = nx;
    py = ny;
  }
  title(s, s.song(), W / 2, 900, 110, style::kYellow, darker(s.deep, 0.5));
  caption(s, style::kGroupName, W / 2, 160, 70, {1, 1, 1});
  soft_glow(s.cr, 560, 1560, 520, 0.25);
  bust(s, s.member(0), 560, 1540, 380, -0.06);
}

void bubbles(const Scene& s) {
  sky(s);
  sparkles(s, 40);
  struct Bubble {
    double x, y, r;
  };
  const Bubble spots[] = {{250, 300, 170},  {800, 420, 200},  {450, 760, 150},  {860, 980, 130},
                          {220, 1150, 190}, {700, 1420, 210}, {280, 1660, 140}, {900, 1760, 120}};
  int k = 0;
  // Takes members 0 to 7 in the order of the spots, and where circles overlap the later one lies
  // on top.
  for (const auto& b : spots) token(s, s.member(k++), b.x, b.y, b.r);
  for (int i = 0; i < 24; ++i) {
    const double x = s.rng.uniform(0, W), y = s.rng.uniform(0, H), r = s.rng.uniform(12, 50);
    set_colour(s.cr, {1, 1, 1}, 0.5);
    cairo_set_line_width(s.cr, 4);
    circle(s.cr, x, y, r);
    cairo_stroke(s.cr);
  }
  title(s, style::kGroupName, W / 2, 1000, 150, {1, 1, 1}, s.pop);
}

void stage(const Scene& s) {
  set_linear(s.cr, 0, 0, 0, H, {{0, hex(0x140c2a)}, {1, darker(s.deep, 0.5)}});
  cairo_paint(s.cr);
  for (int i = 0; i < 5; ++i) {
    const double x = 90 + i * 225;
    const Rgb beam = style::kBrights[static_cast<std::size_t>((s.index + i) % 8)];
    set_linear(s.cr, x, 0, W / 2, 1500, {{0, beam, 0.55}, {1, beam, 0}});
    cairo_move_to(s.cr, x - 30, 0);
    cairo_line_to(s.cr, x + 30, 0);
    // The feet of the beams are 160 apart and their tops 225, so the beams draw together towards
    // the singer as they fade out.
    cairo_line_to(s.cr, W / 2 + 260 + (i - 2) * 160, 1500);
    cairo_line_to(s.cr, W / 2 - 260 + (i - 2) * 160, 1500);
    cairo_close_path(s.cr);
    cairo_fill(s.cr);
  }
  soft_glow(s.cr, W / 2, 1000, 560, 0.3);
  bust(s, s.member(0), W / 2, 1060, 440, 0, person::Expression::Grin);
  // The crowd's raised hands and light sticks.
  for (int i = 0; i < 14; ++i) {
    const double x = s.rng.uniform(0, W), top = s.rng.uniform(1600, 1760);
    set_colour(s.cr, hex(0x0c0818));
    cairo_set_line_width(s.cr, 34);
    cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
    // Arms start 40 below the canvas, which hides their round lower ends.
    cairo_move_to(s.cr, x, H + 40);
    cairo_line_to(s.cr, x + s.rng.uniform(-40, 40), top);
    cairo_stroke(s.cr);
    const Rgb stick = style::kBrights[static_cast<std::size_t>(s.rng.between(0, 7))];
    soft_glow(s.cr, x, top - 40, 46, 0.4);
    set_colour(s.cr, stick);
    cairo_set_line_width(s.cr, 14);
    cairo_move_to(s.cr, x, top - 10);
    cairo_line_to(s.cr, x + 6, top - 80);
    cairo_stroke(s.cr);
  }
  TextStyle neon{"DejaVu Sans Bold", 150, {1, 1, 1}};
  neon.outline = s.pop;
  neon.outline_width = 12;
  draw_text(s.cr, "LIVE", neon, W / 2, 220);
  caption(s, style::kGroupName + std::string(" \u00B7 ") + s.name(0), W / 2, 380, 56, {1, 1, 1});
}

void heart(const Scene& s) {
  sky(s);
  for (int i = 0; i < 30; ++i) {
    const double x = s.rng.uniform(0, W), y = s.rng.uniform(0, H);
    set_colour(s.cr, {1, 1, 1}, 0.22);
    heart_path(s.cr, x, y, s.rng.uniform(30, 90));
    cairo_fill(s.cr);
  }
  const double cx = W / 2, cy = 880, size = 900;
  cairo_save(s.cr);
  cairo_translate(s.cr, 0, 18);
  // The larger heart serves as shadow and then as white rim, and the portrait is clipped to the
  // smaller one on top.
  heart_path(s.cr, cx, cy, size + 40);
  set_colour(s.cr, {0, 0, 0}, 0.18);
  cairo_fill(s.cr);
  cairo_restore(s.cr);
  heart_path(s.cr, cx, cy, size + 40);
  set_colour(s.cr, {1, 1, 1});
  cairo_fill(s.cr);
  cairo_save(s.cr);
  heart_path(s.cr, cx, cy, size);
  cairo_clip(s.cr);
  draw_backdrop(s.cr, s.member(0), W, H, s.index);
  bust(s, s.member(0), cx, cy + 60, 400, 0, person::Expression::Grin);
  cairo_restore(s.cr);
  title(s, s.name(0), W / 2, 1480, 120, {1, 1, 1}, s.pop);
  caption(s, std::string("loves ") + style::kGroupName + " fans", W / 2, 1620, 56, darker(s.deep, 0.45));
  song_label(s, W / 2, 1780, 42);
}

using Composition = void (*)(const Scene&);
// The order matters: index modulo the table size picks the entry, so index 10 gives lettering.
// Adding or moving an entry changes which composition existing wallpapers get.
constexpr Composition kCompositions[] = {spotlight, trio, lettering, polaroids, night, bubbles, stage, heart};

}  // namespace

std::unique_ptr<Canvas> render_wallpaper(int index, const std::vector<person::Look>& looks, uint64_t seed) {
  auto canvas = std::make_unique<Canvas>(kWallpaperWidth, kWallpaperHeight);
  Rng rng = Rng::for_item(seed, "wallpaper", static_cast<uint64_t>(index));
  // Neighbouring wallpapers start 47 degrees apart in hue, plus up to 20 of jitter. Index 8 gives
  // 376 to 396, which wraps to 16 to 36.
  const double hue = std::fmod(index * 47.0 + rng.uniform(0, 20), 360.0);
  Scene scene{
      canvas->cr(), rng, looks, index, hsl(hue, 0.85, 0.8), hsl(hue + 35, 0.7, 0.55), hsl(hue + 180, 0.85, 0.55)};
  kCompositions[index % std::size(kCompositions)](scene);
  return canvas;
}

void submit_wallpapers(const OutputTree& out, const std::vector<person::Look>& looks, uint64_t seed, ThreadPool& pool,
                       Failures& failures) {
  for (int i = 0; i < kWallpaperCount; ++i) {
    // The index and seed are copied since the loop moves on, but out, looks and failures are
    // references and must stay alive until the jobs have run.
    pool.submit([&out, &looks, &failures, seed, i] {
      failures.record(
          render_wallpaper(i, looks, seed)->save_jpeg(out.served / "rewards" / ("r" + decimal(i) + ".jpg"), 90));
    });
  }
}

}  // namespace contentgen
