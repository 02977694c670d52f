#include "app/placeholder_screen.hpp"

#include <gtest/gtest.h>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "platform/headless/harness.hpp"
#include "platform/input/input.hpp"

namespace velora {
namespace {

// A missing text becomes a visible marker, so the comparison fails and prints it.
std::string text_at(platform::Harness& h, std::string_view path) {
  return h.text(path).value_or("(no text)");
}

TEST(PlaceholderScreen, NamesTheGameAndLeadsHomeByButtonOrEsc) {
  for (int game : {3, 11}) {
    for (bool by_key : {false, true}) {
      platform::Harness h({.screens = [game](platform::ScreenTable& t) {
        t.add("Home", [](platform::Engine& e) { e.create("HubStandIn"); });
        t.add(composed_key("GM", game), app::placeholder_screen(game));
      }});
      h.start(composed_key("GM", game));
      h.step();
      const std::string label = composed_key("GM", game) + (by_key ? " by Esc" : " by its button");
      EXPECT_EQ(text_at(h, "Card/ScreenName"), composed_key("GM", game));
      EXPECT_EQ(text_at(h, "Card/Title"), MyCommon::_ListGameNames[game]);
      EXPECT_EQ(text_at(h, "Card/ComingSoon"), "Coming soon");
      if (by_key) {
        h.engine().system<platform::Input>().push_key(platform::Key::Escape);
        h.step();
      } else {
        ASSERT_TRUE(h.tap("ClickQuit")) << label;
      }
      h.step();
      EXPECT_EQ(h.engine().screen_name(), "Home") << label;
      // Leaving must only change the screen, not ask the program to end.
      EXPECT_FALSE(h.engine().quit_requested()) << label;
    }
  }
}

}  // namespace
}  // namespace velora
