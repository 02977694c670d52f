/*
 * Wraps a cairo image with its context, writes it to disk and supplies the colour, shape and text
 * helpers. The path helpers only add to the current path, and the caller or a painting helper then
 * fills or strokes it. The text functions share one pango layout builder, so measuring and drawing
 * agree on font and size. Several helpers leave their source colour or line settings on the
 * context, so callers that care save and restore around them.
 */
#include "pictures/canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace contentgen {

namespace {

// The caller owns the returned layout and must unref it. The text length is passed explicitly, so
// the view need not end in a null character.
PangoLayout* make_layout(cairo_t* cr, std::string_view text, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(style.font.c_str());
  // An absolute size is in pixels; the plain size setter would take points and scale with the font
  // resolution.
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  if (style.max_width > 0) {
    pango_layout_set_width(layout, static_cast<int>(style.max_width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  return layout;
}

}  // namespace

// A t of 0 gives a and 1 gives b; values outside that range are not clamped and overshoot.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Builds the colour from its chroma c, the second strongest channel x and an offset m that sets
// the lightness. Hue 30 at saturation 1 and lightness 0.5 has c = 1, h = 0.5, x = 0.5 and m = 0,
// giving {1, 0.5, 0}.
Rgb hsl(double hue, double saturation, double lightness) {
  const double c = (1 - std::abs(2 * lightness - 1)) * saturation;
  // The double fmod wraps negative hues too: -30 becomes 330, so h is 5.5.
  const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
  const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
  Rgb rgb;
  if (h < 1) rgb = {c, x, 0};
  else if (h < 2) rgb = {x, c, 0};
  else if (h < 3) rgb = {0, c, x};
  else if (h < 4) rgb = {0, x, c};
  else if (h < 5) rgb = {x, 0, c};
  else rgb = {c, 0, x};
  const double m = lightness - c / 2;
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

// Members are initialised in the order the class declares them, so surface_ has to stay declared
// before cr_, which is created from it.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The span points into the surface's own memory and is valid only while the Canvas lives. Rows may
// be padded, so step by stride() and not by width times 4.
std::span<const uint8_t> Canvas::pixels() const {
  cairo_surface_flush(surface_);
  return {cairo_image_surface_get_data(surface_), static_cast<std::size_t>(stride()) * height_};
}

int Canvas::stride() const { return cairo_image_surface_get_stride(surface_); }

// Creates the parent folder first and returns that error as it is if it fails.
Status Canvas::save_png(const std::filesystem::path& file) const {
  if (auto made = make_parent_folder(file); !made) return made;
  cairo_surface_flush(surface_);
  const cairo_status_t status = cairo_surface_write_to_png(surface_, file.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    return Error{"cannot write " + file.string() + ": " + cairo_status_to_string(status)};
  return Status::success();
}

// JPEG has no alpha and the premultiplied values are handed over unchanged, so only opaque
// pictures keep their look.
Status Canvas::save_jpeg(const std::filesystem::path& file, int quality) const {
  if (auto made = make_parent_folder(file); !made) return made;
  static std::once_flag jpeg_ready;
  // Runs the decoder library's set-up once per process, even when several threads save at the same
  // time.
  std::call_once(jpeg_ready, [] { IMG_Init(IMG_INIT_JPG); });
  // Cairo's ARGB32 is a native-endian 32-bit word, which is SDL's ARGB8888.
  const auto data = pixels();
  // The SDL surface borrows the canvas memory, so freeing it leaves the pixels alone. The
  // const_cast is there because SDL takes a non-const pointer.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data.data()), width_, height_, 32,
                                                          stride(), SDL_PIXELFORMAT_ARGB8888);
  if (!image) return Error{std::string("cannot wrap picture: ") + SDL_GetError()};
  const int saved = IMG_SaveJPG(image, file.c_str(), quality);
  SDL_FreeSurface(image);
  if (saved != 0) return Error{"cannot write " + file.string() + ": " + SDL_GetError()};
  return Status::success();
}

void set_colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

namespace {
// Takes over the caller's reference to the pattern: the context holds its own after
// cairo_set_source, so the pattern can be released here.
void apply_stops(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<GradientStop> stops) {
  for (const auto& stop : stops)
    cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b, stop.alpha);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}
}  // namespace

void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<GradientStop> stops) {
  apply_stops(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void set_radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<GradientStop> stops) {
  apply_stops(cr, cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), stops);
}

// The stroke is centred on the path, so half of the width lies over the fill and half outside it.
void fill_and_outline(cairo_t* cr, Rgb fill, Rgb line, double width) {
  set_colour(cr, fill);
  cairo_fill_preserve(cr);
  set_colour(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void soft_glow(cairo_t* cr, double x, double y, double r, double alpha) {
  set_radial(cr, x, y, 0, r, {{0, {1, 1, 1}, alpha}, {1, {1, 1, 1}, 0}});
  circle(cr, x, y, r);
  cairo_fill(cr);
}

// A path still pending at the call would be filled with the shadow. For h = 160 the shadow spans y
// 10 to 156 and the body 6 to 152.
void raised_body(cairo_t* cr, double w, double h, double r, double shadow_alpha) {
  rounded_rect(cr, 6, 10, w - 12, h - 14, r);
  set_colour(cr, {0, 0, 0}, shadow_alpha);
  cairo_fill(cr);
  rounded_rect(cr, 6, 6, w - 12, h - 14, r);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so the corner arcs cannot overlap; a very large r
  // therefore gives a pill. Cairo joins the arcs with the straight edges by itself.
  r = std::min({r, w / 2, h / 2});
  constexpr double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  // Without a new sub-path, cairo would draw a line from the current point to the start of the
  // arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix and restores the matrix before returning, so a later
// stroke keeps an even width. Neither radius may be zero, because cairo puts the context into an
// error state for such a scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (angle != 0) cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  circle(cr, 0, 0, 1);
  cairo_restore(cr);
}

// Places points * 2 corners, alternating between the outer and inner radius and starting straight
// up. Four points give a corner every 45 degrees.
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
    const double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Runs from the bottom tip up the left side to the notch, then mirrors that on the right. At size
// 100 the tip is 47.5 below the centre and the notch 25 above it.
void heart_path(cairo_t* cr, double cx, double cy, double size) {
  const double s = size / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.95);
  cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.6, cx - s * 1.0, cy + s * 0.2, cx - s * 1.0, cy - s * 0.3);
  cairo_curve_to(cr, cx - s * 1.0, cy - s * 0.85, cx - s * 0.3, cy - s * 1.05, cx, cy - s * 0.5);
  cairo_curve_to(cr, cx + s * 0.3, cy - s * 1.05, cx + s * 1.0, cy - s * 0.85, cx + s * 1.0, cy - s * 0.3);
  cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.2, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95);
  cairo_close_path(cr);
}

// Wrapping is switched off in a copy of the style. The result is the logical advance width,
// without outline or shadow.
double text_width(cairo_t* cr, std::string_view text, const TextStyle& style) {
  TextStyle one_line = style;
  one_line.max_width = 0;
  PangoLayout* layout = make_layout(cr, text, one_line);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  g_object_unref(layout);
  return logical.width;
}

void add_text_path(cairo_t* cr, std::string_view text, const TextStyle& style, double cx, double cy) {
  PangoLayout* layout = make_layout(cr, text, style);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // Centred lines in a wrapped layout start at logical.x, which has to be taken off. With a 400
  // wide layout and 300 wide text it is 50, so the origin goes to cx - 200 and the text starts at
  // cx - 150.
  cairo_move_to(cr, cx - logical.width / 2.0 - logical.x, cy - logical.height / 2.0);
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

// Paints shadow, outline and fill in that order. Saving the context does not save the path, so a
// path pending at the call would be painted along with the text.
double draw_text(cairo_t* cr, std::string_view text, const TextStyle& style, double cx, double cy) {
  PangoLayout* layout = make_layout(cr, text, style);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  const double x = cx - logical.width / 2.0 - logical.x;
  const double y = cy - logical.height / 2.0;
  cairo_save(cr);
  if (style.shadow > 0) {
    // Three faint copies overlap into a soft edge, the farthest first. A shadow of 4 puts them 6,
    // 4 and 2 pixels down and 1.6 to the right; where all three overlap the black reaches about 32
    // percent.
    for (int i = 3; i >= 1; --i) {
      cairo_move_to(cr, x + style.shadow * 0.4, y + style.shadow * i / 2.0);
      pango_cairo_layout_path(cr, layout);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, x, y);
  pango_cairo_layout_path(cr, layout);
  if (style.outline_width > 0) {
    set_colour(cr, style.outline);
    // The stroke is doubled because the fill then covers its inner half, leaving outline_width
    // visible outside the letters. A translucent fill lets that inner half show through.
    cairo_set_line_width(cr, style.outline_width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  set_colour(cr, style.fill, style.fill_alpha);
  cairo_fill(cr);
  cairo_restore(cr);
  g_object_unref(layout);
  return logical.height;
}

}  // namespace contentgen
