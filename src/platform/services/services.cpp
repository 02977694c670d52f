#include "platform/services/services.hpp"

#include <SDL2/SDL.h>

namespace velora::platform {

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
