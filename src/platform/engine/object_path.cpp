/*
 * Turns a spec such as "ORB#4" into one object by splitting off the number and picking that match
 * of the path.
 */
#include "platform/engine/object_path.hpp"

#include <charconv>

namespace velora::platform {

Object* find_by_object_path(const Engine& engine, std::string_view spec) {
  size_t pick = 1;
  if (const size_t hash = spec.rfind('#'); hash != std::string_view::npos) {
    const std::string_view digits = spec.substr(hash + 1);
    size_t k = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // Only a whole number from 1 up is a pick; in "ORB#0" or "ORB#x" the '#' stays part of the
    // name.
    if (ec == std::errc{} && end == digits.data() + digits.size() && k >= 1) {
      pick = k;
      spec = spec.substr(0, hash);
    }
  }
  if (spec.empty()) return nullptr;
  const auto hits = engine.find_all_by_path(spec);
  return pick <= hits.size() ? hits[pick - 1] : nullptr;
}

}  // namespace velora::platform
