/*
 * Passes clipboard and text entry calls straight on to SDL.
 */
#include "platform/backend/sdl_desktop_text.hpp"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_stdinc.h>

namespace velora::platform {

void SdlClipboard::set_text(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::optional<std::string> SdlClipboard::text() const {
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  // A null result becomes an empty string, since std::string cannot be built from null; the copy
  // is taken before SDL's buffer is freed.
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlTextEntry::start() { SDL_StartTextInput(); }
void SdlTextEntry::stop() { SDL_StopTextInput(); }

}  // namespace velora::platform
