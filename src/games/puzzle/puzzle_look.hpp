// The pieces of look of the puzzle screen: the dark "mystery" ground of the
// photo container, the glowing frame of the window, the answer cards, the
// help buttons and the loading card.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/layout.hpp"

namespace velora {

// Fills the container with a deep ground and a few faint question marks,
// seen wherever the window does not show the photo.
void add_mystery_backdrop(platform::Object& container);

// A white frame just outside the window's edges, turning and growing with it.
void add_window_frame(platform::Object& window);

struct OptionCard {
  platform::Object& option;
  platform::Text& label;
};
// A white answer card named `name` with its label `label_name`.
OptionCard add_option_card(platform::Object& parent, std::string name, std::string label_name,
                           const platform::Place& place, std::function<void()> on_click);

// A rounded help button with its caption on the left; the price goes on the right.
platform::Button& add_help_button(platform::Object& parent, std::string name, const platform::Place& place,
                                  std::string caption, platform::Color face, std::function<void()> on_click);

// A card saying the photo is on its way, with a gently pulsing flower.
platform::Object& add_loading_card(platform::Object& parent, std::string name, const platform::Place& place);

}  // namespace velora
