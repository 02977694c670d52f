// Ref<T>: a generational handle to an Object or a Component.
//
// A Ref reads empty once its target is destroyed, so no code ever holds a
// dangling pointer across frames. Refs are cheap to copy (two 32-bit words)
// and never keep their target alive. Dereference a Ref only after checking it:
//
//   if (auto* ui = play_ui.get()) ui->set_active(true);
//
// Each engine owns its own HandleTable, so two engines in one process (tests)
// never share handles: a Ref taken in one engine never reaches an object of
// another, and reads empty for good once its engine is gone, even when a
// later engine takes over the place of its table. Refs are read on their
// engine's thread.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace velora::platform {

class Tracked;

namespace detail {
// A handle's index names the table's place (the top bits) and the slot there.
inline constexpr uint32_t kSlotBits = 24;
inline constexpr uint32_t kSlotMask = (uint32_t{1} << kSlotBits) - 1;
inline constexpr uint32_t kTablePlaces = uint32_t{1} << (32 - kSlotBits);  // engines alive at once

struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never matches: the empty handle
  bool operator==(const HandleId&) const = default;
};

struct HandleSlot {
  Tracked* target = nullptr;
  uint32_t generation = 1;
};

// The slots of the table at one place. Slots are reused; a slot's generation
// changes on release, which is what empties the old Refs. The slots outlive
// the table: closing it moves every generation on, so the handles of a
// closed table never match again, whichever table opens at its place next.
struct alignas(64) TablePlace {  // a cache line each: engines on two threads never share one
  std::vector<HandleSlot> slots;
  std::vector<uint32_t> free;
  uint32_t handed_out = 0;  // slots given since the place was opened, in index order
  bool open = false;
};

// Constant-initialised, so a lookup is an index into one array with no
// initialisation check and no pointer to chase before the slot.
inline constinit TablePlace g_table_places[kTablePlaces];

inline Tracked* resolve(HandleId id) {
  const TablePlace& place = g_table_places[id.index >> kSlotBits];
  const uint32_t slot = id.index & kSlotMask;
  if (slot >= place.slots.size()) return nullptr;
  // No slot's generation is ever 0, so the empty handle needs no test of its own.
  const HandleSlot& s = place.slots[slot];
  return s.generation == id.generation ? s.target : nullptr;
}
// Frees the slot of a live handle; a stale or empty handle is ignored.
void release(HandleId id);
}  // namespace detail

// The table of handles of one engine: opened with the engine, closed with it.
class HandleTable {
 public:
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  detail::HandleId acquire(Tracked* target);

 private:
  uint32_t place_;
};

// Base of everything a Ref can point at. An Object takes its handle as it is
// made; a Component when it is attached to its object, the first moment its
// engine is known. Until then a Ref to it reads empty.
class Tracked {
 public:
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { detail::release(id_); }
  detail::HandleId handle_id() const { return id_; }

 protected:
  Tracked() = default;
  explicit Tracked(HandleTable& table) : id_(table.acquire(this)) {}
  void track(HandleTable& table) { id_ = table.acquire(this); }

 private:
  detail::HandleId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) {  // NOLINT: implicit from a live pointer is the common case
    if (target) id_ = static_cast<const Tracked*>(target)->handle_id();
  }
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.raw_id()) {}

  T* get() const { return static_cast<T*>(detail::resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  void reset() { id_ = {}; }

  detail::HandleId raw_id() const { return id_; }

 private:
  detail::HandleId id_{};
};

}  // namespace velora::platform
