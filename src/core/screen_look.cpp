/*
 * Builds the shared visual pieces of a screen as child objects: backdrop, symbol discs, buttons
 * and rating stars. Each piece asks the engine's resources for its picture and, when the handle
 * comes back empty, draws colour bands, a plain disc or text in its place, so callers need no
 * check of their own. Decorative images have their raycast target switched off, which leaves taps
 * to the button face. For stars, the caller recolours the image from add_star with the colours
 * from star_look; both rest on the same test that the two star pictures are present.
 */
#include "core/screen_look.hpp"

#include <algorithm>

#include "core/my_utils.hpp"
#include "platform/render/renderer.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;

namespace {
constexpr int kSkyBands = 48;
// The light pink-to-lavender of the hub's background picture, so that texts
// in the theme's ink and violet read the same on either.
constexpr Color kSkyTop = Color::hex(0xFBE3F1), kSkyBottom = Color::hex(0xC7B4FF);
constexpr float kSymbolShare = 0.6f;  // of the disc

constexpr std::string_view kStarFilled = "UI/star_filled", kStarEmpty = "UI/star_empty";

bool has_star_pictures(platform::Engine& e) {
  return e.resources().image(kStarFilled) && e.resources().image(kStarEmpty);
}

// The white symbol on a disc or button: its picture, else a text.
void add_symbol(Object& parent, const Place& place, std::string_view symbol, std::string_view fallback) {
  platform::Engine& e = parent.engine();
  if (platform::ImageAsset art = e.resources().image(symbol)) {
    platform::Image& img = ui::image(parent, "Glyph", place, Color::white(), art);
    img.preserve_aspect = true;
    img.raycast_target = false;
    return;
  }
  ui::label(parent, "Glyph", place, std::string(fallback), type::kGlyph, theme::kLight);
}
}  // namespace

void add_backdrop(Object& canvas, std::string_view picture) {
  platform::Engine& e = canvas.engine();
  Object& sky = ui::node(canvas, "Backdrop", Place::fill());
  const platform::ImageAsset art = e.resources().image(picture);
  // Set ahead of the branch, so the renderer is told on every call, with an empty handle when
  // there is no picture.
  e.system<platform::Renderer>().set_surround(art);
  if (art) {
    platform::Image& img = sky.add<platform::Image>();
    img.sprite = art;
    img.raycast_target = false;
    return;
  }
  const float band = platform::kCanvasSize.y / kSkyBands;
  for (int i = 0; i < kSkyBands; ++i) {
    // Dividing by one less than the band count makes both ends exact: band 0 gets t = 0 and band
    // 47 gets t = 1.
    const float t = static_cast<float>(i) / (kSkyBands - 1);
    // One unit of overlap hides the seams between bands.
    platform::Image& b = ui::image(sky, composed_key("Band", i), Place::top_band(band + 1, i * band),
                                   lerp(kSkyTop, kSkyBottom, t));
    b.raycast_target = false;
  }
}

Object& add_emblem(Object& parent, std::string name, const Place& place, std::string_view symbol,
                   std::string_view fallback, Color color) {
  platform::Image& disc = ui::image(parent, std::move(name), place, color);
  // Half the shorter side gives a circle on a square place and a pill on an oblong one.
  disc.corner_radius = std::min(place.size.x, place.size.y) / 2;
  disc.raycast_target = false;
  const platform::Vec2 inner = place.size * kSymbolShare;
  add_symbol(disc.object(), Place::center({0, 0}, inner), symbol, fallback);
  return disc.object();
}

platform::Button& add_icon_button(Object& parent, std::string name, const Place& place, std::string_view symbol,
                                  std::string_view fallback, std::string caption, Color face,
                                  std::function<void()> on_click) {
  platform::Image& img = ui::image(parent, std::move(name), place, face);
  img.corner_radius = theme::kButtonRadius;
  img.drop_shadow = true;
  Object& o = img.object();
  // Sizes follow the button's height: at 200 units the glyph is 80 square and shifted 24 from the
  // top edge, the caption 60 high and shifted 20 from the bottom edge.
  const float glyph = place.size.y * 0.4f;
  add_symbol(o, Place::at({0.5f, 1}, {0, -place.size.y * 0.12f}, {glyph, glyph}), symbol, fallback);
  ui::label(o, "Label", Place::at({0.5f, 0}, {0, place.size.y * 0.1f}, {place.size.x - 24, place.size.y * 0.3f}),
            std::move(caption), type::kCaption, theme::kLight);
  return o.add<platform::Button>(std::move(on_click));
}

// With pictures the colour is a tint over the filled star: clear hides it and white shows it as
// drawn.
StarLook star_look(platform::Engine& engine) {
  if (has_star_pictures(engine)) return {Color::clear(), Color::white()};
  return {Color::hex(0xE3DEF5), theme::kAccent};
}

platform::Image& add_star(Object& parent, std::string name, const Place& place) {
  platform::Engine& e = parent.engine();
  platform::ImageAsset filled;
  // The slot is made before the star so that the star lies over it, and its name is built before
  // `name` is moved away below.
  if (has_star_pictures(e)) {
    platform::Image& slot = ui::image(parent, name + "Slot", place, Color::white(), e.resources().image(kStarEmpty));
    slot.preserve_aspect = true;
    slot.raycast_target = false;
    filled = e.resources().image(kStarFilled);
  }
  platform::Image& star = ui::image(parent, std::move(name), place, star_look(e).off, filled);
  star.preserve_aspect = true;
  star.corner_radius = filled ? 0 : std::min(place.size.x, place.size.y) / 2;
  star.raycast_target = false;
  return star;
}

// Anchored to the full canvas, then shrunk and shifted. With 200 from the top and 100 from the
// bottom, the height drops by 300 and the centre moves 50 down, which puts both edges where asked.
Place region(float from_top, float from_bottom) {
  return {{0, 0}, {1, 1}, {.5f, .5f}, {0, (from_bottom - from_top) / 2}, {0, -(from_top + from_bottom)}};
}

platform::Image& add_glyph_disc(Object& parent, std::string name, const Place& place, std::string_view picture,
                                std::string_view fallback, Color face) {
  platform::Image& disc = ui::image(parent, std::move(name), place, face);
  disc.corner_radius = std::min(place.size.x, place.size.y) / 2;
  disc.drop_shadow = true;
  disc.raycast_target = false;
  Object& o = disc.object();
  if (platform::ImageAsset glyph = parent.engine().resources().image(picture)) {
    platform::Image& g = ui::image(o, "Glyph", Place::fill(place.size.y * 0.2f), Color::white(), glyph);
    g.preserve_aspect = true;
    g.raycast_target = false;
  } else {
    ui::label(o, "Glyph", Place::fill(place.size.y * 0.25f), std::string(fallback), type::kGlyph, theme::kLight);
  }
  return disc;
}

platform::Button& add_glyph_button(Object& parent, std::string name, const Place& place, std::string_view picture,
                                   std::string_view fallback, Color face, std::function<void()> on_click) {
  platform::Image& disc = add_glyph_disc(parent, std::move(name), place, picture, fallback, face);
  // add_glyph_disc leaves the disc deaf to taps, so this must come after it or the button could
  // not be pressed.
  disc.raycast_target = true;
  return disc.object().add<platform::Button>(std::move(on_click));
}

}  // namespace velora
