// Pieces of look that the hub, its panels and the game screens share.
//
// Each takes its picture from the packaged content when it is there and
// falls back to plain shapes in the theme's colours when it is not, so a
// missing picture never leaves a hole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/layout.hpp"

namespace velora {

// The screen's background picture, else a light pink-to-lavender sky of colour bands.
void add_backdrop(platform::Object& canvas, std::string_view picture = "UI/bg_hub");

// A disc of `color` with a white symbol on it: the picture `symbol`
// ("UI/glyph_note") when packaged, else the text `fallback`.
platform::Object& add_emblem(platform::Object& parent, std::string name, const platform::Place& place,
                             std::string_view symbol, std::string_view fallback, platform::Color color);

// A rounded button of colour `face` with a symbol (as add_emblem) above its caption.
platform::Button& add_icon_button(platform::Object& parent, std::string name, const platform::Place& place,
                                  std::string_view symbol, std::string_view fallback, std::string caption,
                                  platform::Color face, std::function<void()> on_click);

// A disc of `face` showing the white glyph `picture` ("UI/glyph_note"), or
// `fallback` written on it; it takes no taps.
platform::Image& add_glyph_disc(platform::Object& parent, std::string name, const platform::Place& place,
                                std::string_view picture, std::string_view fallback, platform::Color face);

// The same disc as a button: a round button showing the white glyph `picture` ("UI/glyph_pause"), or
// `fallback` written on it.
platform::Button& add_glyph_button(platform::Object& parent, std::string name, const platform::Place& place,
                                   std::string_view picture, std::string_view fallback, platform::Color face,
                                   std::function<void()> on_click);

// A rating star: an empty star with the earned one over it, whose colour
// shows or hides it (`off`, `on`); without the star pictures, a disc whose
// colour tells the same. Gives the colours to earn with.
struct StarLook {
  platform::Color off, on;
};
StarLook star_look(platform::Engine& engine);
platform::Image& add_star(platform::Object& parent, std::string name, const platform::Place& place);

// A full-canvas area between `from_top` and `from_bottom` canvas units of the edges.
platform::Place region(float from_top, float from_bottom);

}  // namespace velora
