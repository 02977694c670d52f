/*
 * Maps SDL's key and controller button codes to the game's and keys back again. Letters, digits
 * and keypad digits are worked out by offset within three runs; the other keys are looked up in a
 * table of pairs that serves both directions. Whatever neither covers becomes Key::Other,
 * SDLK_UNKNOWN or nullopt.
 */
#include "platform/backend/sdl_keys.hpp"

#include <array>
#include <utility>

namespace velora::platform {
namespace {
// The keys whose codes do not run in step with the letters and digits.
constexpr std::array<std::pair<Key, SDL_Keycode>, 12> kNamedKeys = {{
    {Key::KeypadEnter, SDLK_KP_ENTER},
    {Key::Return, SDLK_RETURN},
    {Key::Escape, SDLK_ESCAPE},
    {Key::Backspace, SDLK_BACKSPACE},
    {Key::Tab, SDLK_TAB},
    {Key::Space, SDLK_SPACE},
    {Key::Left, SDLK_LEFT},
    {Key::Right, SDLK_RIGHT},
    {Key::Up, SDLK_UP},
    {Key::Down, SDLK_DOWN},
    {Key::F11, SDLK_F11},
    {Key::F12, SDLK_F12},
}};

// A button left out of this table is one pad_button_from_sdl() reports as nullopt.
constexpr std::array<std::pair<Uint8, PadButton>, 12> kPadButtons = {{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
}};

// A run of keys whose SDL codes follow one another as the keys do.
struct Run {
  // Both ends belong to the run. The offset sum holds only while the enum and SDL's codes keep the
  // same order without gaps, so a key inserted inside a run would shift those after it.
  Key first, last;
  SDL_Keycode first_code;
};
constexpr std::array<Run, 3> kRuns = {{
    {Key::A, Key::Z, SDLK_a},
    {Key::Num0, Key::Num9, SDLK_0},
    {Key::Keypad1, Key::Keypad9, SDLK_KP_1},
}};
}  // namespace

SDL_Keycode sdl_keycode(Key key) {
  // Key::C is 2 after Key::A, which gives SDLK_a + 2, the code of "c".
  for (const Run& run : kRuns) {
    if (key >= run.first && key <= run.last)
      return run.first_code + (static_cast<int>(key) - static_cast<int>(run.first));
  }
  for (const auto& [named, code] : kNamedKeys) {
    if (named == key) return code;
  }
  return SDLK_UNKNOWN;
}

Key key_from_sdl(SDL_Keycode keycode) {
  for (const Run& run : kRuns) {
    const int span = static_cast<int>(run.last) - static_cast<int>(run.first);
    // For the digits the span is 9, so codes from SDLK_0 to SDLK_0 + 9 match, and SDLK_0 + 7
    // becomes Key::Num7.
    if (keycode >= run.first_code && keycode <= run.first_code + span) {
      return static_cast<Key>(static_cast<int>(run.first) + (keycode - run.first_code));
    }
  }
  // This goes one way only: sdl_keycode() turns Escape into SDLK_ESCAPE, never back into this
  // code.
  if (keycode == SDLK_AC_BACK) return Key::Escape;
  for (const auto& [named, code] : kNamedKeys) {
    if (code == keycode) return named;
  }
  return Key::Other;
}

std::optional<PadButton> pad_button_from_sdl(Uint8 button) {
  for (const auto& [code, pad] : kPadButtons) {
    if (code == button) return pad;
  }
  return std::nullopt;
}

}  // namespace velora::platform
