#include "app/screen_table.hpp"

#include <spdlog/spdlog.h>

#include "core/my_utils.hpp"
#include "platform/engine/engine.hpp"

namespace velora::app {
namespace {
// Stands in for a screen whose controller has not landed yet.
class PlaceholderScreen : public platform::Component {
 protected:
  void start() override { spdlog::info("screen '{}' is not built yet", object().name()); }
};

platform::ScreenBuilder placeholder(std::string name) {
  return [name](platform::Engine& engine) { engine.create(name).add<PlaceholderScreen>(); };
}
}  // namespace

void register_screens(platform::ScreenTable& table) {
  table.add("Home", placeholder("Home"));
  for (int game = 0; game <= 11; ++game) {
    const std::string name = composed_key("GM", game);
    table.add(name, placeholder(name));
  }
  table.add("Multi", placeholder("Multi"));
}

}  // namespace velora::app
