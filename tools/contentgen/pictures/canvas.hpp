// Drawing surface and small drawing helpers shared by every picture.
//
// A Canvas is an ARGB32 cairo image; pictures are drawn on it with plain cairo
// calls plus the helpers here (colours, gradients, common shapes, centred
// text through pango with the DejaVu fonts) and written as PNG (cairo) or
// JPEG (SDL2_image).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "output.hpp"

namespace contentgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB
constexpr Rgb hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
// Hue in degrees, saturation and lightness in [0, 1].
Rgb hsl(double hue, double saturation, double lightness);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Premultiplied ARGB32 rows, stride() bytes apart; flushes pending drawing.
  std::span<const uint8_t> pixels() const;
  int stride() const;

  Status save_png(const std::filesystem::path& file) const;
  Status save_jpeg(const std::filesystem::path& file, int quality = 90) const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0);

struct GradientStop {
  double offset;
  Rgb colour;
  double alpha = 1.0;
};
void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<GradientStop> stops);
void set_radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<GradientStop> stops);

// Fills the current path with `fill`, then strokes it with `line`; clears the path.
void fill_and_outline(cairo_t* cr, Rgb fill, Rgb line, double width);
// For a raised w×h piece: fills its shadow (4 px below the body, black at
// `shadow_alpha`), then leaves the body's path (inset 6, corner `r`) for the
// caller to paint.
void raised_body(cairo_t* cr, double w, double h, double r, double shadow_alpha);
// A soft white glow, opaque `alpha` at the centre fading out at radius r.
void soft_glow(cairo_t* cr, double x, double y, double r, double alpha);

// Paths (each starts a new sub-path; fill or stroke afterwards).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
// An ellipse with radii `rx`, `ry` around (cx, cy), its x axis turned by `angle`.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
// A heart whose bounding box is about `size` wide, centred on (cx, cy).
void heart_path(cairo_t* cr, double cx, double cy, double size);

struct TextStyle {
  std::string font = "DejaVu Sans Bold";
  double size = 32;  // pixels
  Rgb fill{1, 1, 1};
  double fill_alpha = 1.0;
  double outline_width = 0;  // 0: no outline
  Rgb outline{0, 0, 0};
  double max_width = 0;  // wraps (centred lines) when > 0
  double shadow = 0;     // offset of a soft drop shadow, 0: none
};
// Draws `text` centred on (cx, cy); returns its height in pixels.
double draw_text(cairo_t* cr, std::string_view text, const TextStyle& style, double cx, double cy);
// Adds the outline of the text, centred on (cx, cy), to the current path, for
// fills with gradients or several strokes.
void add_text_path(cairo_t* cr, std::string_view text, const TextStyle& style, double cx, double cy);
// Width the text would take on one line.
double text_width(cairo_t* cr, std::string_view text, const TextStyle& style);

}  // namespace contentgen
