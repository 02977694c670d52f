/*
 * Checks the tables that translate between the game's keys, SDL's key codes and key names, and
 * between SDL's controller buttons and the game's. Bound keys are walked by enum value and taken
 * through both directions, with SDL's own name functions as the reference. Keys and names outside
 * the tables must give Key::Other or no value.
 */
#include "platform/backend/sdl_keys.hpp"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velora::platform {
namespace {

// Folds ASCII letters alone and leaves other bytes as they are, so the result does not depend on
// the locale.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// Scripts and the duel's key badges name keys as SDL's tables do, and the
// window's pump and the scripts must land on the same key.
TEST(SdlKeys, EveryKeyRoundTripsThroughSdlsCodeAndName) {
  // Walks the enum by number, so the keys from A to kLastKey must stay contiguous; a key added
  // after kLastKey would go untested.
  for (int k = static_cast<int>(Key::A); k <= static_cast<int>(kLastKey); ++k) {
    const Key key = static_cast<Key>(k);
    const std::string name(key_name(key));
    const SDL_Keycode code = sdl_keycode(key);
    ASSERT_FALSE(name.empty()) << "key " << k << " has a name";
    EXPECT_NE(code, SDLK_UNKNOWN) << name << " has an SDL code";
    EXPECT_EQ(key_from_sdl(code), key) << name << ": SDL's code comes back as the same key";
    EXPECT_EQ(std::string(SDL_GetKeyName(code)), name) << "our name is SDL's";
    EXPECT_EQ(SDL_GetKeyFromName(name.c_str()), code) << name << ": SDL reads our name as the key";
    EXPECT_EQ(key_from_name(name), key) << name << " is found by its name";
    EXPECT_EQ(key_from_name(lower(name)), key) << name << " is found in lower case too";
  }
}

TEST(SdlKeys, UnboundKeysAreOtherAndThePhonesBackKeyIsEscape) {
  const struct {
    SDL_Keycode code;
    Key key;
  } cases[] = {{SDLK_AC_BACK, Key::Escape}, {SDLK_F5, Key::Other},     {SDLK_KP_0, Key::Other},
               {SDLK_LSHIFT, Key::Other},   {SDLK_DELETE, Key::Other}, {SDLK_UNKNOWN, Key::Other}};
  for (const auto& c : cases) {
    EXPECT_EQ(key_from_sdl(c.code), c.key) << SDL_GetKeyName(c.code);
  }
}

TEST(Keys, NamesOfNoKeyHereAreNotFound) {
  // Apart from letter case a name must match whole: the trailing space in "Return " is enough to
  // miss.
  for (const char* name : {"", "Enter", "Keypad 0", "F5", "Return ", "Spacebar"}) {
    EXPECT_FALSE(key_from_name(name).has_value()) << "'" << name << "' names no key the game knows";
  }
}

TEST(SdlKeys, EveryControllerButtonTheGameUsesHasOneSdlButton) {
  std::map<PadButton, int> seen;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    // SDL buttons without a counterpart give no value and are not counted.
    if (const auto pad = pad_button_from_sdl(static_cast<Uint8>(b))) ++seen[*pad];
  }
  for (int p = 0; p <= static_cast<int>(PadButton::RightShoulder); ++p) {
    // Indexing the map creates a missing button with count 0, so one that no SDL button reaches
    // fails here just as one reached twice does.
    EXPECT_EQ(seen[static_cast<PadButton>(p)], 1) << "controller button " << p << " comes from exactly one SDL button";
  }
  EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt) << "the guide button is the desktop's";
}

}  // namespace
}  // namespace velora::platform
