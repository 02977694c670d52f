#include "platform/input/play_keys.hpp"

#include <algorithm>

namespace velora::platform {
namespace {
struct SteerKeys {
  int key;
  PadButton pad;
};
SteerKeys keys_of(Steer way) {
  switch (way) {
    case Steer::Left:
      return {SDLK_LEFT, PadButton::Left};
    case Steer::Right:
      return {SDLK_RIGHT, PadButton::Right};
    case Steer::Up:
      return {SDLK_UP, PadButton::Up};
    case Steer::Down:
      return {SDLK_DOWN, PadButton::Down};
  }
  return {SDLK_UNKNOWN, PadButton::Start};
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
  return input.key_pressed_this_frame(SDLK_SPACE) || pad_pressed(input, PadButton::A);
}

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

std::optional<int> answer_pressed(const Input& input) {
  for (const KeyPress& press : input.key_presses()) {
    if (press.key >= SDLK_1 && press.key <= SDLK_9) return press.key - SDLK_1;
    if (press.key >= SDLK_a && press.key < SDLK_a + kMostAnswerKeys) return press.key - SDLK_a;
    if (press.key >= SDLK_KP_1 && press.key <= SDLK_KP_9) return press.key - SDLK_KP_1;
  }
  return std::nullopt;
}

std::string answer_key_label(int option) { return std::string(1, static_cast<char>('1' + option)); }

}  // namespace velora::platform
