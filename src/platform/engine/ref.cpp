/*
 * Hands out and takes back the slots that Refs resolve through, reusing freed slots before the
 * table grows.
 */
#include "platform/engine/ref.hpp"

namespace velora::platform::detail {

HandleTable::Id HandleTable::acquire(Tracked* target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].target = target;
  return {index, slots_[index].generation};
}

void HandleTable::release(Id id) {
  // A stale or empty id changes nothing, so a slot cannot enter free_ twice.
  if (resolve(id) == nullptr) return;
  HandleSlot& s = slots_[id.index];
  s.target = nullptr;
  // Skip 0 on wrap-around: it is the empty handle's generation.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

}  // namespace velora::platform::detail
