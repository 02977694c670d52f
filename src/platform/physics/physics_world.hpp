// PhysicsWorld: the engine's one 2D physics world (Box2D 2.4 behind it).
//
//   auto& physics = engine.system<PhysicsWorld>();
//   physics.set_gravity({0, -9.81f});          // the hub, at every start
//   if (Collider2D* hit = physics.overlap_point(p)) ...;
//
// Stepping. The engine runs one step per fixed step of game time
// (FrameClock::fixed_delta, 0.02 s by default) through its accumulator,
// which a frame delta cap and a cap on steps per frame keep from spiralling
// after a stall. A step: Transforms moved since the last step move their
// bodies (and colliders whose scale changed are rebuilt); Box2D steps;
// moving bodies write their poses back to their Transforms, with the pose
// before the step for blended drawing; sensor pairs that Box2D leaves out
// are overlap-tested; then the contacts of the step are handed out.
//
// Contacts. Box2D makes no contact between two bodies of which neither is
// dynamic. For a trigger on such a body this world tests overlaps itself,
// against every other collider on a non-dynamic body, and reports enter and
// exit the same way. Events are collected during the step and handed to
// ContactReceivers afterwards, looked up through Refs: a contact whose
// collider has been destroyed by then is dropped, a receiver that is not
// live hears nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/ref.hpp"
#include "platform/math/vec.hpp"

class b2World;

namespace velora::platform {

class Collider2D;

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  static constexpr Vec2 kDefaultGravity{0, -9.81f};
  void set_gravity(Vec2 gravity);
  Vec2 gravity() const;

  // A shown collider whose shape contains `world_point`; nullptr when none.
  Collider2D* overlap_point(Vec2 world_point) const;

  // Steps run since the world was made.
  uint64_t steps() const { return steps_; }
  // One fixed step; the engine's fixed-step phase runs it.
  void step();

  // The Box2D world, for the bodies and colliders of this module.
  b2World& box2d() { return *world_; }

 private:
  struct Event {
    Ref<Collider2D> a, b;
    bool trigger;
    bool began;
  };
  struct SensorPair {
    Ref<Collider2D> a, b;  // in the order of their handles
  };
  class Listener;

  // A contact began or ended between two colliders (from the listener).
  void record(Collider2D* a, Collider2D* b, bool trigger, bool began);
  void pull_moved_transforms();
  void push_poses();
  void track_sensor_overlaps();
  void dispatch();
  void deliver(Collider2D& self, Collider2D& other, const Event& e);

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Event> events_;
  std::vector<SensorPair> overlaps_, overlaps_next_;
  std::vector<Collider2D*> rebuild_;
  uint64_t steps_ = 0;
};

}  // namespace velora::platform
