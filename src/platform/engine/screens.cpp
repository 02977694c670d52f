/*
 * Appends screens to the table and looks them up by name, the index being the position in the
 * list.
 */
#include "platform/engine/screens.hpp"

namespace velora::platform {

int ScreenTable::add(std::string name, ScreenBuilder builder, OnFocusLoss on_focus_loss) {
  screens_.push_back({std::move(name), std::move(builder), on_focus_loss});
  return size() - 1;
}

std::optional<int> ScreenTable::index_of(std::string_view name) const {
  // If a name was registered twice, the first entry wins.
  for (int i = 0; i < size(); ++i) {
    if (screens_[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace velora::platform
