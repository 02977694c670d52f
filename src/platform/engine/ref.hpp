// Ref<T>: a generational handle to an Object or a Component.
//
// A Ref reads empty once its target is destroyed, so no code ever holds a
// dangling pointer across frames. Refs are cheap to copy (two 32-bit words)
// and never keep their target alive. Dereference a Ref only after checking it:
//
//   if (auto* ui = play_ui.get()) ui->set_active(true);
#pragma once

#include <cstdint>
#include <vector>

namespace velora::platform {

class Tracked;

namespace detail {
// The process-wide slot table behind every Ref. Slots are reused; a slot's
// generation changes on release, which is what empties the old Refs.
struct HandleSlot {
  Tracked* target = nullptr;
  uint32_t generation = 1;
};
class HandleTable {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never matches: the empty handle
  };
  Id acquire(Tracked* target);
  void release(Id id);
  Tracked* resolve(Id id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const HandleSlot& s = slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  std::vector<HandleSlot> slots_;
  std::vector<uint32_t> free_;
};
// Constant-initialised, so it is ready before any static object needs it and
// a lookup costs no initialisation check.
inline constinit HandleTable g_handle_table;
inline HandleTable& handles() { return g_handle_table; }
}  // namespace detail

// Base of everything a Ref can point at.
class Tracked {
 public:
  Tracked() : id_(detail::handles().acquire(this)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { detail::handles().release(id_); }
  detail::HandleTable::Id handle_id() const { return id_; }

 private:
  detail::HandleTable::Id id_;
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

  T* get() const { return static_cast<T*>(detail::handles().resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_.index == o.id_.index && id_.generation == o.id_.generation; }
  void reset() { id_ = {}; }

  detail::HandleTable::Id raw_id() const { return id_; }

 private:
  detail::HandleTable::Id id_{};
};

}  // namespace velora::platform
