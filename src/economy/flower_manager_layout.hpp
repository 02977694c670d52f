// The flower pieces of a screen: the count display and the two collect
// buttons (free once a minute, and the rewarded video), wired to one
// FlowerManager on its own object "fManager".
#pragma once

#include "economy/flower_manager.hpp"
#include "platform/ui/layout.hpp"

namespace velora {

struct FlowerPlaces {
  platform::Place counter;       // the flower count, a pill with the flower
  platform::Place free_button;   // ClickCollectFree
  platform::Place video_button;  // ClickRewardWatch
};

// Built under `parent`; call CheckCollect when the screen starts.
FlowerManager& add_flower_manager(platform::Object& parent, const FlowerPlaces& places);

// A flower picture (or a gold disc without the content) beside `price`, for
// buttons that cost flowers; returns the price text.
platform::Text& add_flower_price(platform::Object& parent, std::string name, const platform::Place& place,
                                 std::string price, platform::Color ink);

}  // namespace velora
