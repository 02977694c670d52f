// The look that the music quiz screens share: their backdrop art, the
// pre-game card and the answer cards. Every piece falls back to plain shapes in the theme's
// colours when its picture is not packaged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/screen_look.hpp"
#include "platform/ui/layout.hpp"

namespace velora {

// "UI/bg_game<N>" style art over the whole canvas, else the shared sky.
void add_game_backdrop(platform::Object& canvas, std::string_view picture);

// The card that opens a game: its icon, name, how to play and the play button.
// The play button is named `play_name` (its handler's name).
platform::Object& add_pregame_card(platform::Object& parent, std::string name, int game, std::string_view how_to_play,
                                   std::string play_name, std::function<void()> on_play);

// A white answer card with a centred title label (child "Label"); the label
// shrinks to fit long titles and stays readable on whatever colour the quiz
// gives the card. `marks`: a right or a wrong face carries its tick or cross
// (core/answer_face.hpp); false for a quiz that marks the picks itself.
platform::Button& add_answer_card(platform::Object& parent, std::string name, const platform::Place& place,
                                  std::function<void()> on_click, bool marks = true);

// A pill of colour with a white caption, for banners and badges.
platform::Text& add_pill(platform::Object& parent, std::string name, const platform::Place& place, std::string caption,
                         platform::Color face, const platform::TextStyle& style);

}  // namespace velora
