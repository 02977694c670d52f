// What the keys and a controller's buttons mean in play: one table for every
// game, so a key does the same wherever it works. The key table of the
// README and of the man page is this one.
//
//   steer (tilt, jump to a side, go up or down)   arrow keys; d-pad
//   tap (jump, turn round)                        Space; A
//   rhythm pads, left to right                    D F J K, or ← ↓ ↑ →; d-pad ← ↓ ↑ →, or X A Y B
//   answers, first to last                        1 2 3 … or A B C …; the focus ring and A
//   the duel's four answers, player 1             Q W E R; player 1's controller X Y A B
//   the duel's four answers, player 2             Y U I O; player 2's controller X Y A B
//   pause / go on                                 Esc or P; Start
//   leave the game                                (the Paused card's Home); Back
//
// Menus, pre-game cards and results take the focus ring (navigation.hpp):
// Tab and the arrows walk it, Enter and Space press; the spots a game's play
// taps (hearts, cards, the prize wheel) are in the ring too (tap_spot.hpp).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.hpp"

namespace velora::platform {

enum class Steer { Left, Right, Up, Down };

// Held now: the arrow key, or the d-pad of any controller.
bool steer_held(const Input& input, Steer way);
// Went down since the last frame.
bool steer_pressed(const Input& input, Steer way);
// Space, or A on any controller, went down since the last frame.
bool tap_pressed(const Input& input);

// The rhythm pads, left to right.
inline constexpr std::array<std::array<Key, 2>, 4> kLaneKeys = {{
    {Key::D, Key::Left},
    {Key::F, Key::Down},
    {Key::J, Key::Up},
    {Key::K, Key::Right},
}};
// The d-pad as dance games lay it out, or the face buttons from the left.
inline constexpr std::array<std::array<PadButton, 2>, 4> kLanePads = {{
    {PadButton::Left, PadButton::X},
    {PadButton::Down, PadButton::A},
    {PadButton::Up, PadButton::Y},
    {PadButton::Right, PadButton::B},
}};
struct LaneTap {
  int lane;     // 0 to 3, left to right
  double time;  // the event's time, seconds (pointer clock)
};
// This frame's taps of the rhythm pads by key, then by controller, into
// `taps` (emptied first; kept by the caller, so a frame allocates nothing).
void lane_taps(const Input& input, std::vector<LaneTap>& taps);

// The answer keys: option k is the digit k + 1 or the k-th letter (up to 9).
inline constexpr int kMostAnswerKeys = 9;
// The option whose key went down since the last frame; nullopt when none.
std::optional<int> answer_pressed(const Input& input);
// What an answer button shows of its key: "1", "2", …
std::string answer_key_label(int option);

// The duel: each player's keys, by option, and the controller buttons of the
// answers, the face buttons turned a quarter to the grid of answers (X and Y
// the top row, A and B the bottom one).
inline constexpr std::array<std::array<Key, 4>, 2> kDuelKeys = {{
    {Key::Q, Key::W, Key::E, Key::R}, {Key::Y, Key::U, Key::I, Key::O},  // not P, which pauses
}};
inline constexpr std::array<PadButton, 4> kDuelPads = {PadButton::X, PadButton::Y, PadButton::A, PadButton::B};

}  // namespace velora::platform
