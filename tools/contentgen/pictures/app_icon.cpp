#include "pictures/app_icon.hpp"

#include <cairo-svg.h>

#include <map>
#include <regex>
#include <string>

#include "pictures/art/game_art.hpp"
#include "pictures/art/glyphs.hpp"
#include "pictures/canvas.hpp"
#include "pictures/style.hpp"

namespace contentgen {
namespace {
using namespace style;

// Drawn on a 256-unit square, scaled to `size`; small sizes keep the same
// shapes, which read well down to 48 px because the letter fills the tile.
void draw_app_icon(cairo_t* cr, double size) {
  // Everything below uses the 256 grid: at size 48 the scale is 0.1875, so the star's 26-unit
  // radius comes out near 5 px.
  cairo_save(cr);
  cairo_scale(cr, size / 256, size / 256);
  draw_icon_tile(cr, 256, lighter(kPurple, 0.35), darker(kPurple, 0.35));
  draw_logo_lettering(cr, std::string(kGroupName, 1), 128, 122, 168);
  star_path(cr, 206, 58, 26, 8, 4);
  fill_and_outline(cr, kYellow, {1, 1, 1}, 4);
  draw_glyph_raised(cr, Glyph::Note, 62, 200, 52, kPink);
  cairo_restore(cr);
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo names the SVG's groups after a counter shared by every surface of
// the process ("surface2560"), so the name depends on what the other
// workers drew first. Numbered again in the order they appear, the same
// drawing gives the same file.
std::string with_stable_surface_ids(const std::string& svg) {
  static const std::regex id("surface[0-9]+");
  std::map<std::string, std::string> renamed;
  std::string out;
  auto last = svg.cbegin();
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), id); it != std::sregex_iterator(); ++it) {
    auto [entry, added] = renamed.try_emplace(it->str(), "surface" + decimal(static_cast<int>(renamed.size()) + 1));
    out.append(last, (*it)[0].first);
    out += entry->second;
    last = (*it)[0].second;
  }
  out.append(last, svg.cend());
  return out;
}

Status write_svg(const std::filesystem::path& file) {
  if (auto made = make_parent_folder(file); !made) return made;
  std::string svg;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append_to_string, &svg, 256, 256);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(surface);
  draw_app_icon(cr, 256);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return Error{"cannot write " + file.string() + ": " + cairo_status_to_string(status)};
  return write_file(file, with_stable_surface_ids(svg));
}
}  // namespace

void submit_app_icons(const std::filesystem::path& dir, ThreadPool& pool, Failures& failures) {
  for (int size : {48, 128, 256}) {
    pool.submit([&dir, &failures, size] {
      Canvas canvas(size, size);
      draw_app_icon(canvas.cr(), size);
      const std::string folder = decimal(size) + "x" + decimal(size);
      failures.record(canvas.save_png(dir / folder / "velora.png"));
    });
  }
  pool.submit([&dir, &failures] { failures.record(write_svg(dir / "scalable" / "velora.svg")); });
}

}  // namespace contentgen
