/*
 * Owns the objects and drives them one frame at a time. step_frame() moves the clock on, then runs
 * hooks, fixed steps, starts, updates and sequences in a fixed order. Destroying an object has two
 * stages: destroy() marks its subtree at once, so its callbacks stop, and sweep_destroyed() later
 * runs on_disable and on_destroy and frees the memory. Screen loads are likewise only requested
 * during a frame and carried out after its sweep. This delay lets callbacks destroy objects while
 * the lists holding them are being walked.
 */
#include "platform/engine/engine.hpp"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/time/frame_log.hpp"

namespace velora::platform {
namespace {
Engine* g_current = nullptr;
// A stall is capped by the frame delta already; this bounds the steps too.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// The wall clock follows the engine's own clock when the run is headless or given a start time;
// otherwise it is the system's.
Engine::Engine(const EngineDef& def)
    : wall_(def.headless || def.start_time
                ? WallClock::driven(def.start_time.value_or(WallClock::system().now()), clock_)
                : WallClock::system()),
      random_(def.seed ? Random(*def.seed) : Random()),
      store_(def.store),
      resources_(def.resources),
      services_(def.services),
      sequences_(clock_),
      headless_(def.headless) {
  // Remembering the engine before this one lets engines nest; the destructor puts it back, so they
  // must end in reverse order.
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Destroy everything, kept objects included, with their callbacks.
  release_lingering(true, true);
  // destroy() skips objects already marked, so the lingering ones had to be queued before this. It
  // only marks and queues, which leaves roots_ unchanged during the loop.
  for (Object* root : roots_) destroy(root);
  sweep_destroyed();
  sequences_.collect();
  while (!systems_.empty()) systems_.pop_back();
  g_current = previous_;
}

Engine& Engine::current() {
  // A static helper called before the engine exists, or after it ended, is a
  // programming fault; say so instead of dereferencing null.
  if (!g_current) {
    std::fputs("Engine::current(): no engine is running\n", stderr);
    std::abort();
  }
  return *g_current;
}
bool Engine::has_current() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

Object& Engine::create(std::string name, Object* parent) {
  objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
  Object& o = *objects_.back();
  // A parent being destroyed takes no new children; the object becomes a root instead.
  if (parent && !parent->destroying()) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.active_in_hierarchy_ = parent->active_in_hierarchy_;
  } else {
    roots_.push_back(&o);
  }
  return o;
}

void Engine::destroy(Ref<Object> ref) {
  Object* o = ref.get();
  if (!o || o->destroying_) return;
  mark_destroying(*o);
  pending_destroy_.push_back(ref);
}

void Engine::destroy_after(Ref<Object> ref, double seconds) {
  Object* o = ref.get();
  if (!o || o->destroying_) return;
  mark_destroying(*o);
  // The subtree is marked now but stays in memory until its time comes. At unscaled time 10 with
  // 0.5 seconds, the first frame to end at 10.5 or later releases it.
  lingering_.push_back({ref, clock_.unscaled_time() + seconds});
}

void Engine::mark_destroying(Object& o) {
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* n = stack.back();
    stack.pop_back();
    n->destroying_ = true;
    // Nothing of it runs any more; on_disable comes with the sweep.
    for (auto& c : n->components_) c->live_ = false;
    for (Object* c : n->children_) stack.push_back(c);
  }
}

void Engine::release_lingering(bool every, bool kept_too) {
  const double now = clock_.unscaled_time();
  std::erase_if(lingering_, [&](const Lingering& l) {
    Object* o = l.object.get();
    if (!o) return true;
    const bool kept = o->root()->kept_;
    // With `every`, the time is ignored and objects under a kept root go only if `kept_too`.
    // Without it, only the time counts.
    if (!(every ? kept_too || !kept : now >= l.until)) return false;
    pending_destroy_.push_back(l.object);
    return true;
  });
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  // Unlike an object, the component stays live until the sweep, so it may still get callbacks this
  // frame.
  pending_component_destroy_.push_back(&c);
}

Object* Engine::find(std::string_view name) const {
  Object* hit = nullptr;
  // Pushing in reverse makes the stack pop in hierarchy order: a root "menu" with children "play"
  // and "quit", then a root "hud", are searched in just that order. Inactive objects are found
  // too.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty() && !hit) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->destroying_) continue;
    if (o->name_ == name) hit = o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return hit;
}

void Engine::visit(const std::function<void(Object&)>& fn) const {
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->destroying_) continue;
    // Children are pushed after the call, so those `fn` adds to this object are visited as well;
    // new roots are not, as the roots were copied at the start.
    fn(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

std::vector<Object*> Engine::find_all_by_path(std::string_view suffix) const {
  std::vector<Object*> hits;
  visit([&](Object& o) {
    if (object_path_ends_with(o, suffix)) hits.push_back(&o);
  });
  return hits;
}

// The flag sits on the root because a screen switch decides root by root, so keeping a child keeps
// its whole tree.
void Engine::keep_across_screens(Object& object) { object.root()->kept_ = true; }

// --------------------------------------------------------------- components

void Engine::component_added(Component& c) {
  updating_.push_back(&c);
  fixed_updating_.push_back(&c);
  late_updating_.push_back(&c);
  pending_start_.push_back(&c);
  // Comes last, as it may call on_enable, which therefore runs before start().
  set_component_live(c, c.compute_live());
}

void Engine::set_component_live(Component& c, bool live) {
  c.live_ = live;
  if (live && !c.enable_notified_) {
    // Set before the callback, so a nested call from on_enable does not notify twice. The flag
    // also pairs each on_disable with an earlier on_enable.
    c.enable_notified_ = true;
    c.on_enable();
  } else if (!live && c.enable_notified_) {
    c.enable_notified_ = false;
    c.on_disable();
  }
}

void Engine::run_starts() {
  // Components added by a start() start in the same pass; ones on inactive
  // objects wait until their object becomes active. The three lists keep
  // their storage from frame to frame, so waiting costs no allocation.
  start_waiting_.clear();
  while (!pending_start_.empty()) {
    // Starts run from a separate batch, so a component added by one goes into pending_start_
    // without disturbing the loop, and the outer loop picks it up.
    start_batch_.swap(pending_start_);
    pending_start_.clear();
    for (Component* c : start_batch_) {
      if (c->destroyed_) continue;
      if (!c->is_live()) {
        start_waiting_.push_back(c);
        continue;
      }
      c->started_ = true;
      c->start();
    }
    start_batch_.clear();
  }
  pending_start_.swap(start_waiting_);
}

void Engine::for_each_live(std::vector<Component*>& list, void (Component::*callback)(), bool Component::*wanted) {
  const size_t n = list.size();  // components added meanwhile wait for their start
  bool unwanted = false;
  // Goes by index because a callback may add components and move the list's storage. Removal waits
  // until after the loop, so no entry is skipped.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->live_) continue;
    (c->*callback)();
    unwanted |= !(c->*wanted);
  }
  if (unwanted) std::erase_if(list, [wanted](Component* c) { return !(c->*wanted); });
}

void Engine::run_fixed_steps() {
  fixed_accumulator_ += clock_.delta();
  const double step = clock_.fixed_delta();
  int steps = 0;
  // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 is carried over. The small
  // tolerance keeps rounding from delaying a step that is due; it can leave the remainder just
  // below 0, which fixed_alpha() clamps.
  while (fixed_accumulator_ + 1e-9 >= step) {
    if (steps == kMaxFixedStepsPerFrame) {
      fixed_accumulator_ = 0;  // drop the backlog rather than spiral
      break;
    }
    for_each_live(fixed_updating_, &Component::fixed_update, &Component::wants_fixed_update_);
    run_hooks(Phase::FixedStep);
    fixed_accumulator_ -= step;
    ++steps;
  }
}

float Engine::fixed_alpha() const {
  // How far the time left over reaches into the next fixed step: 0.01 of 0.02 gives 0.5.
  return static_cast<float>(std::clamp(fixed_accumulator_ / clock_.fixed_delta(), 0.0, 1.0));
}

// ---------------------------------------------------------------- messages

int Engine::deliver(Ref<Object> target, const std::string& name, const MessageArg& arg) {
  Object* o = target.get();
  if (!o || o->destroying_ || !o->active_in_hierarchy_) return 0;
  int received = 0;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component& c = *o->components_[i];
    if (c.destroyed_) continue;
    if (c.receive(name, arg)) ++received;
    // A handler may destroy the target; its remaining components then get nothing.
    if (!target.get() || o->destroying_) break;
  }
  return received;
}

int Engine::send(Ref<Object> target, const std::string& name, MessageArg arg) {
  const int received = deliver(target, name, arg);
  if (received == 0) spdlog::warn("message '{}' had no receiver", name);
  return received;
}

int Engine::send_optional(Ref<Object> target, const std::string& name, MessageArg arg) {
  return deliver(target, name, arg);
}

// ----------------------------------------------------------------- screens

void Engine::load_screen(std::string_view name) {
  if (auto index = screens_.index_of(name)) {
    // Only noted here; step_frame() switches at the end of the frame, and a later request in the
    // same frame replaces this one.
    requested_screen_ = *index;
  } else {
    spdlog::error("no screen named '{}'", name);
  }
}

void Engine::load_screen(int index) {
  if (index >= 0 && index < screens_.size()) {
    requested_screen_ = index;
  } else {
    spdlog::error("no screen number {}", index);
  }
}

void Engine::switch_screen_now(int index) {
  release_lingering(true, false);
  for (Object* root : roots_) {
    if (!root->kept_) destroy(root);
  }
  // The old screen is gone before the new one is built, and its on_destroy callbacks still see the
  // old screen's index and name.
  sweep_destroyed();
  screen_index_ = index;
  screen_name_ = screens_.name_of(index);
  spdlog::info("screen {}", screen_name_);
  screens_.builder(index)(*this);
}

// ------------------------------------------------------------------- frame

void Engine::add_phase_hook(Phase phase, std::function<void()> hook) {
  hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::run_hooks(Phase phase) {
  // By index: a hook may make a system that adds a hook to this very list.
  auto& hooks = hooks_[static_cast<int>(phase)];
  for (size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void Engine::step_frame() { step_frame(clock_.headless_delta()); }

void Engine::step_frame(double real_seconds) {
  clock_.begin_frame(real_seconds);
  frame_log::record("frame", clock_.time());
  run_hooks(Phase::Input);
  run_fixed_steps();
  // Starts come after the fixed steps and before the updates, so a new component gets its first
  // update in this frame but its first fixed_update in the next at the earliest.
  run_starts();
  for_each_live(updating_, &Component::update, &Component::wants_update_);
  sequences_.resume_timed();
  for_each_live(late_updating_, &Component::late_update, &Component::wants_late_update_);
  run_hooks(Phase::Tweens);
  run_hooks(Phase::Draw);
  sequences_.resume_end_of_frame();
  sequences_.collect();
  if (!lingering_.empty()) release_lingering(false, false);
  sweep_destroyed();
  if (requested_screen_) {
    const int index = *requested_screen_;
    // Cleared before the switch, so a screen requested by the builder itself survives and loads at
    // the end of the next frame.
    requested_screen_.reset();
    switch_screen_now(index);
  }
}

void Engine::request_quit(int exit_code) {
  // The first request wins; later codes are ignored.
  if (!quit_code_) quit_code_ = exit_code;
}

void Engine::sweep_destroyed() {
  // Callbacks below may destroy more; keep going until nothing is pending.
  while (!pending_destroy_.empty() || !pending_component_destroy_.empty()) {
    std::vector<Component*> doomed_components;
    // Swapping the list out lets callbacks queue more while this batch is walked; the outer loop
    // takes those next.
    doomed_components.swap(pending_component_destroy_);
    for (Component* c : doomed_components) {
      if (c->destroyed_) continue;
      set_component_live(*c, false);
      c->destroyed_ = true;
      sequences_.stop_owned_by(*c);
      c->on_destroy();
    }
    std::vector<Ref<Object>> doomed;
    doomed.swap(pending_destroy_);
    for (const Ref<Object>& ref : doomed) {
      if (Object* o = ref.get()) destroy_now(*o);
    }
    sequences_.collect();  // frames go before the components they point at

    // These lists hold plain pointers, so they are cleared before the components themselves are
    // freed below.
    for (auto* list : {&updating_, &fixed_updating_, &late_updating_}) {
      std::erase_if(*list, [](Component* c) { return c->destroyed_; });
    }
    std::erase_if(pending_start_, [](Component* c) { return c->destroyed_; });
    for (auto& o : objects_) {
      std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    }
    // Roots go before objects_, which owns them, because this test reads the object. Lingering
    // objects are marked but not swept, so both erasures leave them.
    std::erase_if(roots_, [](Object* o) { return o->destroying_ && o->swept_; });
    std::erase_if(objects_, [](const auto& o) { return o->destroying_ && o->swept_; });
  }
}

void Engine::destroy_now(Object& top) {
  // Children first, as in a destructor; each component gets on_disable (when
  // it had on_enable) and on_destroy exactly once.
  std::vector<Object*> order;
  // Parents enter `order` before their children, and the loop below walks it backwards. A top with
  // children a and b is listed top, b, a and so handled a, b, top.
  std::vector<Object*> stack{&top};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->swept_) continue;
    order.push_back(o);
    for (Object* c : o->children_) stack.push_back(c);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = *it;
    o->destroying_ = true;
    o->swept_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      set_component_live(c, false);
      c.destroyed_ = true;
      sequences_.stop_owned_by(c);
      c.on_destroy();
    }
  }
  // Only the top needs unlinking, as the parents of the others are swept with them; a surviving
  // parent would otherwise keep a pointer to freed memory.
  if (Object* p = top.parent_; p && !p->swept_) {
    std::erase(p->children_, &top);
  }
}

}  // namespace velora::platform
