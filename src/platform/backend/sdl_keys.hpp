// The window's translation of SDL's keys and controller buttons into the
// game's own (keys.hpp). Only the backend speaks SDL's codes.
#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <optional>

#include "platform/backend/keys.hpp"

namespace velora::platform {

// Key::Other for a key the game gives no meaning; a phone's back key is Escape.
Key key_from_sdl(SDL_Keycode keycode);
// The SDL keycode of `key`; SDLK_UNKNOWN for Other.
SDL_Keycode sdl_keycode(Key key);
// nullopt for a button the game does not use.
std::optional<PadButton> pad_button_from_sdl(Uint8 button);

}  // namespace velora::platform
