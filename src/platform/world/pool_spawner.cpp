/*
 * Keeps one list of hidden or playing copies per prototype effect and picks which copy to hand out
 * next. Requests go through pool_for, which first clears out dead references, so the code after it
 * can dereference the instances directly. A copy counts as free when its own active flag is off;
 * callers switch it on to play it.
 */
#include "platform/world/pool_spawner.hpp"

#include <algorithm>

#include "platform/world/particle_effect.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform {

PoolSpawner::Pool* PoolSpawner::pool_for(Object& effect) {
  // Pools of prototypes that went with their screen are dropped here.
  std::erase_if(pools_, [](const Pool& p) { return !p.prototype; });
  for (Pool& p : pools_) {
    if (p.prototype.get() == &effect) {
      // Copies may have been destroyed elsewhere; they must go before next() dereferences the
      // list.
      std::erase_if(p.instances, [](const Ref<Object>& r) { return !r || r->destroying(); });
      return &p;
    }
  }
  // A pool exists only for an object that had a ParticleEffect at this point, and make_copy relies
  // on that.
  if (!effect.get<ParticleEffect>()) return nullptr;
  pools_.push_back({&effect, {}, 0});
  return &pools_.back();
}

Object* PoolSpawner::make_copy(Pool& pool) {
  Object& proto = *pool.prototype;
  Object& copy = engine_.create(proto.name(), proto.parent());
  // Hidden before its components are added, so the new copy is already in the state next() treats
  // as free.
  copy.set_active(false);
  auto& t = copy.add<Transform>();
  if (const auto* pt = proto.get<Transform>()) {
    t.local_position = pt->local_position;
    t.local_rotation = pt->local_rotation;
    t.local_scale = pt->local_scale;
  }
  const auto* pe = proto.get<ParticleEffect>();
  auto& e = copy.add<ParticleEffect>(pe->settings);
  e.order = pe->order;
  e.play_on_enable = pe->play_on_enable;
  e.hide_when_done = pe->hide_when_done;
  pool.instances.push_back(&copy);
  return &copy;
}

Object* PoolSpawner::next(Object& effect, int capacity) {
  Pool* pool = pool_for(effect);
  if (!pool) return nullptr;
  for (const Ref<Object>& r : pool->instances) {
    if (!r->active_self()) return r.get();
  }
  if (static_cast<int>(pool->instances.size()) < std::max(capacity, 1)) return make_copy(*pool);
  // The modulo also keeps the cursor in range after dead instances were erased and the list
  // shrank.
  Object* reused = pool->instances[pool->cursor % pool->instances.size()].get();
  pool->cursor = (pool->cursor + 1) % pool->instances.size();
  // Hiding a busy copy first means the caller's set_active(true) is a real change and restarts the
  // effect.
  reused->set_active(false);
  return reused;
}

void PoolSpawner::prewarm(Object& effect, int count) {
  Pool* pool = pool_for(effect);
  while (pool && static_cast<int>(pool->instances.size()) < count) make_copy(*pool);
}

int PoolSpawner::pooled(const Object& effect) const {
  for (const Pool& p : pools_) {
    if (p.prototype.get() == &effect) return static_cast<int>(p.instances.size());
  }
  return 0;
}

}  // namespace velora::platform
