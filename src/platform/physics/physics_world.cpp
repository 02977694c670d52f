/*
 * Runs the Box2D world in the engine's fixed-step phase and keeps Transforms and bodies in
 * agreement around each step. The pose stored in each BodyLink tells outside moves from the
 * physics' own writes. Contact changes come from the Box2D listener and from a separate overlap
 * test, and both fill `events_`. dispatch empties that queue only after the world has stepped,
 * because Box2D forbids changing bodies inside its callbacks.
 */
#include "platform/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/object.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/contact.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* collider_of(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Puts the index in the high half, so keys sort by index and then generation: index 1, generation
// 2 gives 4294967298.
uint64_t key_of(const Collider2D& c) {
  const auto id = c.handle_id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}
  void BeginContact(b2Contact* c) override { report(c, true); }
  void EndContact(b2Contact* c) override { report(c, false); }

 private:
  void report(b2Contact* c, bool began) {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    world_.record(collider_of(a), collider_of(b), a->IsSensor() || b->IsSensor(), began);
  }
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
  events_.reserve(64);
  engine.add_phase_hook(Phase::FixedStep, [this] { step(); });
}

// `listener_` is declared after `world_` and so is destroyed first; the world must not keep a
// pointer to it.
PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

void PhysicsWorld::set_gravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }
Vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::record(Collider2D* a, Collider2D* b, bool trigger, bool began) {
  // Also called outside Step, when a fixture is destroyed or a body disabled. Such events stay
  // queued until the next dispatch.
  if (a && b) events_.push_back({a, b, trigger, began});
}

void PhysicsWorld::step() {
  // The order matters: outside moves must reach Box2D before it steps, and overlaps are tested on
  // the poses it leaves behind. Handlers run last, when no body list is being walked.
  pull_moved_transforms();
  world_->Step(engine_.clock().fixed_delta(), kVelocityIterations, kPositionIterations);
  ++steps_;
  push_poses();
  track_sensor_overlaps();
  dispatch();
}

void PhysicsWorld::pull_moved_transforms() {
  rebuild_.clear();
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    BodyLink* link = link_of(*b);
    if (!link || !link->transform) continue;
    Vec2 p;
    float deg;
    read_pose(*link, p, deg);
    // After push_poses the Transform normally still shows the written pose, so only a change made
    // elsewhere gets past this test. Velocity is left as it was.
    if (!same_pose(p, deg, link->written_position, link->written_degrees)) {
      b->SetTransform({p.x, p.y}, deg / kDegreesPerRadian);
      link->written_position = p;
      link->written_degrees = deg;
      // Bodies resting on a moved one must feel it (a tilted floor rolls the ball off).
      for (b2ContactEdge* edge = b->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
    }
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      // Collected now and rebuilt after the walk, because attach destroys fixtures, and sometimes
      // bodies, that these loops still stand on.
      if (Collider2D* c = collider_of(f); c && c->scale_changed()) rebuild_.push_back(c);
    }
  }
  for (Collider2D* c : rebuild_) c->attach();
}

void PhysicsWorld::push_poses() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    BodyLink* link = link_of(*b);
    Transform* t = link ? link->transform.get() : nullptr;
    if (!t) continue;
    // Still the pose the step began with, since pull_moved_transforms has already taken in outside
    // moves.
    const Vec2 before = link->written_position;
    const float before_deg = link->written_degrees;
    const Vec2 now{b->GetPosition().x, b->GetPosition().y};
    const float now_deg = b->GetAngle() * kDegreesPerRadian;
    // The physics knows only x and y; the object keeps its own depth.
    t->set_position({now.x, now.y, t->position().z});
    t->set_rotation_z(now_deg);
    t->set_step_poses(before, before_deg, now, now_deg);
    link->written_position = now;
    link->written_degrees = now_deg;
  }
}

void PhysicsWorld::track_sensor_overlaps() {
  // Pairs of colliders whose bodies are both non-dynamic, one a trigger.
  struct Query : b2QueryCallback {
    b2Fixture* sensor = nullptr;
    std::vector<SensorPair>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* other = f->GetBody();
      // Pairs with a dynamic body are left to Box2D's own contacts; testing them here would report
      // them twice.
      if (other == sensor->GetBody() || other->GetType() == b2_dynamicBody) return true;
      // QueryAABB compares only bounding boxes, so the real shapes are tested before a pair
      // counts.
      if (!b2TestOverlap(sensor->GetShape(), 0, f->GetShape(), 0, sensor->GetBody()->GetTransform(),
                         other->GetTransform())) {
        return true;
      }
      Collider2D* a = collider_of(sensor);
      Collider2D* b = collider_of(f);
      if (!a || !b) return true;
      // Two triggers find each other from both sides. Ordering the pair makes the two finds equal,
      // and `unique` below drops one.
      if (key_of(*b) < key_of(*a)) std::swap(a, b);
      out->push_back({a, b});
      return true;
    }
  } query;
  query.out = &overlaps_next_;
  overlaps_next_.clear();
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // A disabled body has no broad-phase proxies, so GetAABB must not be asked of its fixtures.
    if (b->GetType() == b2_dynamicBody || !b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (!f->IsSensor()) continue;
      query.sensor = f;
      world_->QueryAABB(&query, f->GetAABB(0));
    }
  }
  auto by_pair = [](const SensorPair& x, const SensorPair& y) {
    const auto kx = std::pair(key_of(*x.a), key_of(*x.b)), ky = std::pair(key_of(*y.a), key_of(*y.b));
    return kx < ky;
  };
  auto equal = [&](const SensorPair& x, const SensorPair& y) { return !by_pair(x, y) && !by_pair(y, x); };
  std::sort(overlaps_next_.begin(), overlaps_next_.end(), by_pair);
  overlaps_next_.erase(std::unique(overlaps_next_.begin(), overlaps_next_.end(), equal), overlaps_next_.end());

  // Pairs from the last step may hold colliders gone since; they only end.
  size_t i = 0, j = 0;
  while (i < overlaps_.size() || j < overlaps_next_.size()) {
    // Dead pairs are skipped before any comparison, because by_pair dereferences both colliders.
    const bool old_alive = i < overlaps_.size() && overlaps_[i].a && overlaps_[i].b;
    if (i < overlaps_.size() && !old_alive) {
      ++i;
      continue;
    }
    // Merges two sorted lists. With old pairs (1,2), (3,4) and new pairs (3,4), (5,6), the first
    // ends, the shared one passes silently and (5,6) begins.
    if (j == overlaps_next_.size() || (i < overlaps_.size() && by_pair(overlaps_[i], overlaps_next_[j]))) {
      events_.push_back({overlaps_[i].a, overlaps_[i].b, true, false});
      ++i;
    } else if (i == overlaps_.size() || by_pair(overlaps_next_[j], overlaps_[i])) {
      events_.push_back({overlaps_next_[j].a, overlaps_next_[j].b, true, true});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  // This step's pairs become the old ones for the next, and both vectors keep their storage.
  overlaps_.swap(overlaps_next_);
}

void PhysicsWorld::dispatch() {
  // Handlers may hide or destroy colliders, which ends their contacts and
  // appends events; those are handed out in this same pass.
  for (size_t i = 0; i < events_.size(); ++i) {
    // A copy, since handlers can append to `events_` and move its storage.
    const Event e = events_[i];
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b || a->object().destroying() || b->object().destroying()) continue;
    deliver(*a, *b, e);
    // The first delivery may have destroyed either collider, so both are looked up again before
    // the other side hears of it.
    a = e.a.get();
    b = e.b.get();
    if (!a || !b || a->object().destroying() || b->object().destroying()) continue;
    deliver(*b, *a, e);
  }
  events_.clear();
}

void PhysicsWorld::deliver(Collider2D& self, Collider2D& other, const Event& e) {
  const Contact2D contact{&self, &other, other.object().name()};
  Object& o = self.object();
  // Indexed with a fresh size each round, because a handler may add or remove components and
  // invalidate iterators.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    auto* receiver = dynamic_cast<ContactReceiver*>(c);
    if (!receiver || !c->is_live()) continue;
    if (e.trigger) {
      e.began ? receiver->on_trigger_enter(contact) : receiver->on_trigger_exit(contact);
    } else {
      e.began ? receiver->on_collision_enter(contact) : receiver->on_collision_exit(contact);
    }
    // `contact.other` empties when that collider is destroyed, and `other_name` may then point at
    // a name that is gone.
    if (o.destroying() || !contact.other) return;
  }
}

Collider2D* PhysicsWorld::overlap_point(Vec2 p) const {
  struct Query : b2QueryCallback {
    b2Vec2 point;
    Collider2D* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(point)) return true;
      hit = collider_of(f);
      // Returning false stops the query, so the first match wins; with overlapping colliders that
      // is tree order, not drawing order.
      return hit == nullptr;
    }
  } query;
  query.point = {p.x, p.y};
  b2AABB box;
  // Queries need a box, so the point gets a margin of 0.001 each way; TestPoint decides on the
  // exact point.
  box.lowerBound = {p.x - 1e-3f, p.y - 1e-3f};
  box.upperBound = {p.x + 1e-3f, p.y + 1e-3f};
  world_->QueryAABB(&query, box);
  return query.hit;
}

}  // namespace velora::platform
