// The look that the music quiz screens share: their backdrop art, the title
// strip with the quit button, round glyph buttons, the pre-game card and the
// answer cards. Every piece falls back to plain shapes in the theme's
// colours when its picture is not packaged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/layout.hpp"

namespace velora {

class UICommon;

// "UI/bg_game<N>" style art over the whole canvas, else the shared sky.
void add_game_backdrop(platform::Object& canvas, std::string_view picture);

// The quit button (also run by Esc) at the top left and the game's name.
void add_title_strip(platform::Object& canvas, UICommon& common, std::string_view title);

// A disc of `face` showing the white glyph `picture` ("UI/glyph_note"), or
// `fallback` written on it; it takes no taps.
platform::Image& add_glyph_disc(platform::Object& parent, std::string name, const platform::Place& place,
                                std::string_view picture, std::string_view fallback, platform::Color face);

// The same disc as a button: a round button showing the white glyph `picture` ("UI/glyph_pause"), or
// `fallback` written on it.
platform::Button& add_glyph_button(platform::Object& parent, std::string name, const platform::Place& place,
                                   std::string_view picture, std::string_view fallback, platform::Color face,
                                   std::function<void()> on_click);

// The card that opens a game: its icon, name, how to play and the play button.
// The play button is named `play_name` (its handler's name).
platform::Object& add_pregame_card(platform::Object& parent, std::string name, int game,
                                   std::string_view how_to_play, std::string play_name,
                                   std::function<void()> on_play);

// A white answer card with a centred title label (child "Label"); the label
// shrinks to fit long titles.
platform::Button& add_answer_card(platform::Object& parent, std::string name, const platform::Place& place,
                                  std::function<void()> on_click);

// A pill of colour with a bold white caption, for banners and badges.
platform::Text& add_pill(platform::Object& parent, std::string name, const platform::Place& place,
                         std::string caption, platform::Color face, float text_size);

}  // namespace velora
