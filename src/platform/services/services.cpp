#include "platform/services/services.hpp"

#include <SDL2/SDL.h>

#include "platform/settings/settings_file.hpp"

namespace velora::platform {

Status Services::change_settings(const std::function<void(Settings&)>& change) {
  change(settings_);
  if (settings_file_.empty()) return Status::success();
  return save_player_choices(settings_file_, settings_);
}

void Services::set_clipboard(std::string text) {
  if (system_clipboard_) SDL_SetClipboardText(text.c_str());
  clipboard_ = std::move(text);
}

std::string Services::clipboard() const {
  if (system_clipboard_ && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  return clipboard_;
}

}  // namespace velora::platform
