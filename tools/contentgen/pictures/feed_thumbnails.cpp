/*
 * Draws one square thumbnail per feed item as a pool job that renders, saves and records the
 * outcome; the item itself supplies only the index of the person to show.
 */
#include "pictures/feed_thumbnails.hpp"

#include "pictures/backdrop.hpp"
#include "pictures/person/person.hpp"
#include "pictures/style.hpp"
#include "texts/feed_items.hpp"

namespace contentgen {

std::unique_ptr<Canvas> render_feed_thumbnail(int item, const std::vector<person::Look>& looks) {
  const auto items = feed_items();
  // The member number is used directly as an index, so looks must be in member order, starting at
  // 0.
  const auto& look = looks[static_cast<std::size_t>(items[static_cast<std::size_t>(item)].member)];
  auto canvas = std::make_unique<Canvas>(300, 300);
  cairo_t* cr = canvas->cr();
  draw_backdrop(cr, look, 300, 300, 20 + item);
  set_radial(cr, 150, 130, 0, 160, {{0, {1, 1, 1}, 0.5}, {1, {1, 1, 1}, 0}});
  cairo_paint(cr);
  person::draw_person(cr, look, {150, 150, 130, 0}, {person::Expression::Grin});
  rounded_rect(cr, 14, 238, 272, 48, 24);
  set_colour(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
  TextStyle label{"DejaVu Sans Bold", 30, style::kPurple};
  // The text is placed at the middle of the plate: 14 + 272 / 2 = 150 and 238 + 48 / 2 = 262.
  draw_text(cr, style::kGroupName, label, 150, 262);
  return canvas;
}

void submit_feed_thumbnails(const OutputTree& out, const std::vector<person::Look>& looks, ThreadPool& pool,
                            Failures& failures) {
  const int count = static_cast<int>(feed_items().size());
  for (int i = 0; i < count; ++i) {
    // The loop counter is copied because it moves on while jobs wait; the other three are
    // references and must outlive the jobs.
    pool.submit([&out, &looks, &failures, i] {
      failures.record(render_feed_thumbnail(i, looks)->save_png(out.served / "thumbs" / (decimal(i) + ".png")));
    });
  }
}

}  // namespace contentgen
