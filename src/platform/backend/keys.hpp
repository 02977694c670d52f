// The keyboard's keys and a controller's buttons as the game knows them,
// whatever delivers them (the window's event pump, a script, a test). The
// window translates the OS's keys into these (sdl_keys.hpp); everything above
// it speaks only these.
//
//   if (input.key_pressed_this_frame(Key::Space)) jump();
//   std::optional<Key> k = key_from_name("Keypad Enter");   // a script's `key` line
//
// A key's name is the one the desktop's key tables give it ("Return", "Q",
// "Keypad 1"), matched without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velora::platform {

enum class Key : uint8_t {
  Other,  // any key the game gives no meaning; it still counts as the keyboard in use
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
  // clang-format on
  Return,
  Escape,  // also a phone's back key
  Backspace,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  F11,
  F12,
};
// Every key but Other, for walking them all: Key::A up to kLastKey.
inline constexpr Key kLastKey = Key::F12;

// The k-th letter (0 is A), the digit d (0 to 9), the keypad's digit d (1 to 9).
constexpr Key letter_key(int k) { return static_cast<Key>(static_cast<int>(Key::A) + k); }
constexpr Key digit_key(int d) { return static_cast<Key>(static_cast<int>(Key::Num0) + d); }
constexpr Key keypad_key(int d) { return static_cast<Key>(static_cast<int>(Key::Keypad1) + d - 1); }

// The key's name ("Q", "Return", "Keypad 1"); "" for Other.
std::string_view key_name(Key key);
// The key of that name, in any case; nullopt for a name of no key here.
std::optional<Key> key_from_name(std::string_view name);

// A game controller's buttons, by position (A is the bottom face button, X
// the left one).
enum class PadButton : uint8_t { A, B, X, Y, Up, Down, Left, Right, Start, Back, LeftShoulder, RightShoulder };

}  // namespace velora::platform
