/*
 * Paints each member three ways, every time on a fresh canvas from back to front, and hands the
 * canvas to the caller. The submit function queues three independent jobs per look; each renders,
 * saves and records its own result, so the order in which they finish does not matter.
 */
#include "pictures/member_pictures.hpp"

#include <string>

#include "pictures/backdrop.hpp"
#include "pictures/person/person.hpp"

namespace contentgen {

std::unique_ptr<Canvas> render_portrait(const person::Look& look) {
  auto canvas = std::make_unique<Canvas>(512, 512);
  cairo_t* cr = canvas->cr();
  draw_backdrop(cr, look, 512, 512, 0);
  soft_glow(cr, 256, 200, 250, 0.45);
  person::draw_person(cr, look, {256, 236, 192, 0}, {});
  return canvas;
}

std::unique_ptr<Canvas> render_face_token(const person::Look& look) {
  auto canvas = std::make_unique<Canvas>(256, 256);
  cairo_t* cr = canvas->cr();
  const double c = 128, r = 122;
  cairo_save(cr);
  circle(cr, c, c, r);
  cairo_clip(cr);
  draw_backdrop(cr, look, 256, 256, 1);
  soft_glow(cr, c, c - 10, 120, 0.45);
  person::draw_person(cr, look, {c, 136, 146, 0}, {person::Expression::Grin});
  // Dropping the clip here lets the rings reach past radius 122. The white one covers 115 to 123
  // and so hides the clipped edge; the thin dark one covers 122 to 124, still inside the 128 that
  // the canvas allows.
  cairo_restore(cr);
  set_colour(cr, {1, 1, 1});
  cairo_set_line_width(cr, 8);
  circle(cr, c, c, r - 3);
  cairo_stroke(cr);
  set_colour(cr, darker(look.backdrop_deep, 0.35), 0.8);
  cairo_set_line_width(cr, 2);
  circle(cr, c, c, r + 1);
  cairo_stroke(cr);
  return canvas;
}

std::unique_ptr<Canvas> render_chibi(const person::Look& look) {
  auto canvas = std::make_unique<Canvas>(256, 320);
  cairo_t* cr = canvas->cr();
  cairo_save(cr);
  // The unit circle becomes a flat ellipse, 140 wide and 24 high, with its gradient squashed along
  // with it. It is painted before the figure so that the figure stands on top of it.
  cairo_translate(cr, 128, 292);
  cairo_scale(cr, 70, 12);
  set_radial(cr, 0, 0, 0, 1, {{0, {0, 0, 0}, 0.25}, {1, {0, 0, 0}, 0}});
  circle(cr, 0, 0, 1);
  cairo_fill(cr);
  cairo_restore(cr);
  person::Pose pose;
  pose.expression = person::Expression::Grin;
  pose.eye_scale = 1.45;
  pose.body = person::Body::Chibi;
  person::draw_person(cr, look, {128, 124, 104, 0}, pose);
  return canvas;
}

void submit_member_pictures(const OutputTree& out, const std::vector<person::Look>& looks, ThreadPool& pool,
                            Failures& failures) {
  const auto folder = out.packaged / "Members";
  for (const auto& look : looks) {
    const std::string m = decimal(look.member);
    // The folder and the number are copied because both are gone once this function returns. The
    // look is captured by reference to the element in looks, not to the loop variable, so looks
    // and failures must outlive the jobs.
    pool.submit([&, folder, m] { failures.record(render_portrait(look)->save_png(folder / ("m" + m + ".png"))); });
    pool.submit([&, folder, m] { failures.record(render_face_token(look)->save_png(folder / ("face" + m + ".png"))); });
    pool.submit([&, folder, m] { failures.record(render_chibi(look)->save_png(folder / ("chibi" + m + ".png"))); });
  }
}

}  // namespace contentgen
