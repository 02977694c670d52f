/*
 * Reads play actions out of one frame's Input, with keyboard and controller merged for steering,
 * the tap and the rhythm lanes. Steering goes through keys_of, which pairs a direction with one
 * key and one d-pad button; lanes and answers are matched by position, so the index found is the
 * result. Nothing is kept between calls.
 */
#include "platform/input/play_keys.hpp"

#include <algorithm>

namespace velora::platform {
namespace {
struct SteerKeys {
  Key key;
  PadButton pad;
};
SteerKeys keys_of(Steer way) {
  switch (way) {
    case Steer::Left:
      return {Key::Left, PadButton::Left};
    case Steer::Right:
      return {Key::Right, PadButton::Right};
    case Steer::Up:
      return {Key::Up, PadButton::Up};
    case Steer::Down:
      return {Key::Down, PadButton::Down};
  }
  // Reached only by a value outside the four enumerators, since the switch returns for each of
  // them.
  return {Key::Other, PadButton::Start};
}

bool pad_pressed(const Input& input, PadButton button) {
  const auto& presses = input.pad_presses();
  return std::any_of(presses.begin(), presses.end(), [button](const PadPress& p) { return p.button == button; });
}
}  // namespace

bool steer_held(const Input& input, Steer way) {
  const SteerKeys k = keys_of(way);
  return input.key_held(k.key) || input.pad_held(k.pad);
}

bool steer_pressed(const Input& input, Steer way) {
  const SteerKeys k = keys_of(way);
  return input.key_pressed_this_frame(k.key) || pad_pressed(input, k.pad);
}

bool tap_pressed(const Input& input) {
  return input.key_pressed_this_frame(Key::Space) || pad_pressed(input, PadButton::A);
}

// Grouped by device, not sorted by time: a pad press at 1.0 s comes after a key press at 1.2 s in
// the list.
void lane_taps(const Input& input, std::vector<LaneTap>& taps) {
  taps.clear();
  for (const KeyPress& press : input.key_presses()) {
    for (int lane = 0; lane < static_cast<int>(kLaneKeys.size()); ++lane) {
      const auto& keys = kLaneKeys[static_cast<size_t>(lane)];
      if (std::find(keys.begin(), keys.end(), press.key) != keys.end()) taps.push_back({lane, press.time});
    }
  }
  for (const PadPress& press : input.pad_presses()) {
    for (int lane = 0; lane < static_cast<int>(kLanePads.size()); ++lane) {
      const auto& pads = kLanePads[static_cast<size_t>(lane)];
      if (std::find(pads.begin(), pads.end(), press.button) != pads.end()) taps.push_back({lane, press.time});
    }
  }
}

// The first press in Input's list that matches wins, and controller buttons are not looked at.
std::optional<int> answer_pressed(const Input& input) {
  for (const KeyPress& press : input.key_presses()) {
    for (int option = 0; option < kMostAnswerKeys; ++option) {
      if (press.key == digit_key(option + 1) || press.key == letter_key(option) ||
          press.key == keypad_key(option + 1)) {
        return option;
      }
    }
  }
  return std::nullopt;
}

// Holds for options 0 to 8: 0 gives '1' and 8 gives '9', the last single digit.
std::string answer_key_label(int option) { return std::string(1, static_cast<char>('1' + option)); }

}  // namespace velora::platform
