/*
 * Turns keys into names and names back into keys. Letters and digits are cut out of constant
 * strings by their distance from the first key of their run, and the remaining names come from a
 * table and a switch. The way back has no table of its own: it tries each key's name in turn, so
 * both directions agree.
 */
#include "platform/backend/keys.hpp"

#include <array>

namespace velora::platform {
namespace {
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::array<std::string_view, 9> kKeypadDigits = {"Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5",
                                                           "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};

bool within(Key key, Key first, Key last) { return key >= first && key <= last; }
int offset(Key key, Key first) { return static_cast<int>(key) - static_cast<int>(first); }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // Folds only ASCII A to Z, so the result does not depend on the locale.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

std::string_view key_name(Key key) {
  // Key::D lies 3 after Key::A, so this gives the one-character view "D". Views returned here
  // point into constants and stay valid.
  if (within(key, Key::A, Key::Z)) return kLetters.substr(static_cast<size_t>(offset(key, Key::A)), 1);
  if (within(key, Key::Num0, Key::Num9)) return kDigits.substr(static_cast<size_t>(offset(key, Key::Num0)), 1);
  if (within(key, Key::Keypad1, Key::Keypad9)) return kKeypadDigits[static_cast<size_t>(offset(key, Key::Keypad1))];
  switch (key) {
    case Key::KeypadEnter:
      return "Keypad Enter";
    case Key::Return:
      return "Return";
    case Key::Escape:
      return "Escape";
    case Key::Backspace:
      return "Backspace";
    case Key::Tab:
      return "Tab";
    case Key::Space:
      return "Space";
    case Key::Left:
      return "Left";
    case Key::Right:
      return "Right";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    case Key::F11:
      return "F11";
    case Key::F12:
      return "F12";
    default:
      return "";
  }
}

std::optional<Key> key_from_name(std::string_view name) {
  // Without this, an empty name would match the first key that key_name() leaves unnamed.
  if (name.empty()) return std::nullopt;
  for (int k = static_cast<int>(Key::A); k <= static_cast<int>(kLastKey); ++k) {
    if (same_ignoring_case(key_name(static_cast<Key>(k)), name)) return static_cast<Key>(k);
  }
  return std::nullopt;
}

}  // namespace velora::platform
