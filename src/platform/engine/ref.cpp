#include "platform/engine/ref.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace velora::platform {
namespace {
// Engines may be made on several threads; each uses only its own place.
std::mutex g_places_lock;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "HandleTable: %s\n", what);
  std::abort();
}

uint32_t open_place() {
  std::lock_guard lock(g_places_lock);
  for (uint32_t p = 0; p < detail::kTablePlaces; ++p) {
    if (!detail::g_table_places[p].open) {
      detail::g_table_places[p].open = true;
      return p;
    }
  }
  fail("more engines alive at once than places for their tables");
}

void move_on(detail::HandleSlot& s) {
  s.target = nullptr;
  // Skip 0 on wrap-around: it is the empty handle's generation.
  if (++s.generation == 0) s.generation = 1;
}
}  // namespace

HandleTable::HandleTable() : place_(open_place()) {}

HandleTable::~HandleTable() {
  std::lock_guard lock(g_places_lock);
  detail::TablePlace& place = detail::g_table_places[place_];
  for (detail::HandleSlot& s : place.slots) move_on(s);
  place.free.clear();
  place.handed_out = 0;
  place.open = false;
}

detail::HandleId HandleTable::acquire(Tracked* target) {
  detail::TablePlace& place = detail::g_table_places[place_];
  uint32_t slot;
  if (!place.free.empty()) {
    slot = place.free.back();
    place.free.pop_back();
  } else {
    // Index order, as a fresh table would, so an engine numbers its handles
    // the same whichever engines came before it.
    slot = place.handed_out++;
    if (slot > detail::kSlotMask) fail("more handles alive in one engine than a handle can number");
    if (slot == place.slots.size()) place.slots.push_back({});
  }
  place.slots[slot].target = target;
  return {place_ << detail::kSlotBits | slot, place.slots[slot].generation};
}

void detail::release(HandleId id) {
  if (resolve(id) == nullptr) return;  // empty, released already, or its table closed
  TablePlace& place = g_table_places[id.index >> kSlotBits];
  const uint32_t slot = id.index & kSlotMask;
  move_on(place.slots[slot]);
  place.free.push_back(slot);
}

}  // namespace velora::platform
