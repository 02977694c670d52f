// PoolSpawner: hands out pooled copies of a particle effect, so effects that
// fire often (a puff at every landing) never create objects during play.
//
//   Object* puff = engine.system<PoolSpawner>().next(smoke_fx);
//   if (puff) {
//     puff->get<Transform>()->set_position(ball_position);
//     puff->set_active(true);   // a ParticleEffect plays when shown
//   }
//
// `next` gives a hidden instance: a free one (a one-shot effect hides itself
// when done), else a new one while the pool is below `capacity`, else the
// instance handed out longest ago. Copies carry a Transform and a
// ParticleEffect with the prototype's settings, sit beside the prototype in
// the hierarchy and carry its name; they end with the screen like it does.
// The prototype itself is never handed out. `prewarm` makes copies up front.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"

namespace velora::platform {

class PoolSpawner : public EngineSystem {
 public:
  explicit PoolSpawner(Engine& engine) : engine_(engine) {}

  static constexpr int kDefaultCapacity = 8;

  // nullptr when `effect` carries no ParticleEffect.
  Object* next(Object& effect, int capacity = kDefaultCapacity);
  void prewarm(Object& effect, int count);
  // Copies made so far for `effect`.
  int pooled(const Object& effect) const;

 private:
  struct Pool {
    Ref<Object> prototype;
    std::vector<Ref<Object>> instances;
    size_t cursor = 0;  // the next one to reuse when all are busy
  };
  Pool* pool_for(Object& effect);
  Object* make_copy(Pool& pool);

  Engine& engine_;
  std::vector<Pool> pools_;
};

}  // namespace velora::platform
