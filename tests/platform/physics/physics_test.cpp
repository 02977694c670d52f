/*
 * Steps a whole engine through a harness and checks what the physics layer does to bodies,
 * transforms and contacts. A test places objects, adds bodies and colliders, steps, then reads
 * positions, velocities, point queries or the lines a ContactLog gathered on its object. Frames
 * and fixed steps run at different rates, and a frame may run no step at all, so tests that need
 * an exact number of steps loop on the world's step counter instead of counting frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/contact.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/world/transform.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// Writes down every contact its object hears of.
class ContactLog : public Component, public ContactReceiver {
 public:
  // One line per event in order of arrival, such as "trigger+ Mover", where + is an enter and - an
  // exit.
  std::vector<std::string> lines;
  bool destroy_other_on_enter = false;
  void on_trigger_enter(const Contact2D& c) override { note("trigger+", c); }
  void on_trigger_exit(const Contact2D& c) override { note("trigger-", c); }
  void on_collision_enter(const Contact2D& c) override { note("collision+", c); }
  void on_collision_exit(const Contact2D& c) override { note("collision-", c); }

 private:
  void note(const char* what, const Contact2D& c) {
    lines.push_back(std::string(what) + " " + std::string(c.other_name));
    // The name is already copied into its own string, so the line outlives the object destroyed
    // here.
    if (destroy_other_on_enter && c.other) engine().destroy(Ref<Object>(&c.other->object()));
  }
};

// The place is set before the caller adds a body or collider and before any frame runs.
Object& make(Engine& e, const std::string& name, Vec2 at) {
  Object& o = e.create(name);
  o.add<Transform>().local_position = {at.x, at.y, 0};
  return o;
}

// Only type and mass differ from the default definition. Returning the body lets a caller set its
// velocity in the same expression.
Rigidbody2D& add_body(Object& o, BodyType type, float mass = 1) {
  RigidbodyDef def = default_rigidbody_def();
  def.type = type;
  def.mass = mass;
  return o.add<Rigidbody2D>(def);
}

ColliderDef trigger_box(Vec2 size) {
  ColliderDef d = box_collider_def(size);
  d.is_trigger = true;
  return d;
}

TEST(Physics, BodyFallsTheDistanceGravityGivesOverFixedSteps) {
  Harness h;
  Engine& e = h.engine();
  auto& physics = e.system<PhysicsWorld>();
  Object& ball = make(e, "Ball", {0, 0});
  add_body(ball, BodyType::Dynamic);
  ball.add<Collider2D>(circle_collider_def(0.5f));
  // Counting from the present value keeps the test right even if the world has already stepped.
  const uint64_t before = physics.steps();
  constexpr int kSteps = 50;
  while (physics.steps() - before < kSteps) h.step();
  // Box2D integrates velocity first, then position: y = g·dt²·N(N+1)/2.
  const float dt = e.clock().fixed_delta();
  // With a step of 0.02 s this is about -5.003, while the continuous g·t²/2 would give -4.905, so
  // the tolerance of 0.001 tells the two apart.
  const float expected = -9.81f * dt * dt * kSteps * (kSteps + 1) / 2;
  EXPECT_NEAR(ball.get<Transform>()->position().y, expected, 1e-3f) << "fall after " << kSteps << " steps";
  EXPECT_NEAR(ball.get<Rigidbody2D>()->velocity().y, -9.81f * dt * kSteps, 1e-3f) << "speed after the fall";
}

TEST(Physics, TriggerEnterAndExitFireOnceForMovingBodyThroughStaticTrigger) {
  struct Case {
    const char* name;
    BodyType type;
  };
  for (const Case& c : {Case{"dynamic", BodyType::Dynamic}, Case{"kinematic", BodyType::Kinematic}}) {
    Harness h;
    Engine& e = h.engine();
    e.system<PhysicsWorld>().set_gravity({0, 0});
    Object& gate = make(e, "Gate", {0, 0});
    gate.add<Collider2D>(trigger_box({4, 0.5f}));
    auto& gate_log = gate.add<ContactLog>();
    Object& mover = make(e, "Mover", {0, 3});
    // Without gravity both body types follow the same path, from y = 3 to about -9 in two seconds.
    // The boxes overlap while the mover is between 0.5 and -0.5, about eight steps, so repeated
    // enters would show in the log.
    add_body(mover, c.type).set_velocity({0, -6});
    mover.add<Collider2D>(box_collider_def({0.5f, 0.5f}));
    auto& mover_log = mover.add<ContactLog>();
    h.step_seconds(2);
    const std::vector<std::string> gate_expected{"trigger+ Mover", "trigger- Mover"};
    const std::vector<std::string> mover_expected{"trigger+ Gate", "trigger- Gate"};
    EXPECT_EQ(gate_log.lines, gate_expected) << c.name << " body through a static trigger, seen by the trigger";
    EXPECT_EQ(mover_log.lines, mover_expected) << c.name << " body through a static trigger, seen by the body";
  }
}

// Neither object has a Rigidbody2D, and Box2D makes no contacts between two static bodies, so
// these events cannot come from its contact list.
TEST(Physics, StaticTriggerMovedByItsTransformMeetsStaticCollider) {
  Harness h;
  Engine& e = h.engine();
  Object& bar = make(e, "Bar", {0, 10});
  bar.add<Collider2D>(trigger_box({6, 0.5f}));
  auto& log = bar.add<ContactLog>();
  Object& block = make(e, "Block", {0, 0});
  block.add<Collider2D>(box_collider_def({1, 0.3f}));
  h.step_seconds(0.1);
  EXPECT_TRUE(log.lines.empty()) << "apart: no contact";
  // The bar now spans y from -0.15 to 0.35 and the block from -0.15 to 0.15, so they overlap
  // without either having moved by velocity.
  bar.get<Transform>()->local_position = {0, 0.1f, 0};
  h.step_seconds(0.05);
  bar.get<Transform>()->local_position = {0, -10, 0};
  h.step_seconds(0.05);
  const std::vector<std::string> expected{"trigger+ Block", "trigger- Block"};
  EXPECT_EQ(log.lines, expected) << "a static pair is overlap-tested by the layer itself";
}

TEST(Physics, CollisionEnterCarriesTheOtherName) {
  Harness h;
  Engine& e = h.engine();
  Object& floor = make(e, "Block", {0, 0});
  floor.add<Collider2D>(box_collider_def({4, 0.4f}));
  auto& floor_log = floor.add<ContactLog>();
  Object& ball = make(e, "Character", {0, 2});
  add_body(ball, BodyType::Dynamic);
  ball.add<Collider2D>(circle_collider_def(0.3f));
  // The ball falls 1.5 units before it touches, which takes about 0.55 s, so the rest of the time
  // lets it settle.
  h.step_seconds(1.5);
  ASSERT_FALSE(floor_log.lines.empty()) << "the ball lands on the block";
  EXPECT_EQ(floor_log.lines.front(), "collision+ Character") << "first contact names the ball";
  EXPECT_EQ(std::count(floor_log.lines.begin(), floor_log.lines.end(), "collision+ Character"), 1)
      << "a resting ball touches once";
  // Half the floor's height plus the ball's radius: 0.2 + 0.3 = 0.5.
  EXPECT_NEAR(ball.get<Transform>()->position().y, 0.5f, 0.05f) << "the ball rests on the block";
}

TEST(Physics, ImpulseActsAtOnceWhileForceActsOverOneStep) {
  Harness h;
  Engine& e = h.engine();
  auto& physics = e.system<PhysicsWorld>();
  physics.set_gravity({0, 0});
  Object& a = make(e, "A", {0, 0});
  auto& pushed = add_body(a, BodyType::Dynamic, 2);
  a.add<Collider2D>(box_collider_def({1, 1}));
  // Five units away, so the two unit boxes never touch and each speed comes from its own push
  // alone.
  Object& b = make(e, "B", {5, 0});
  auto& kicked = add_body(b, BodyType::Dynamic, 2);
  b.add<Collider2D>(box_collider_def({1, 1}));

  // No frame runs between these calls and the two checks after them. With mass 2 the impulse of 10
  // gives a speed of 5 at once.
  pushed.add_force({0, 10}, ForceMode::Force);
  kicked.add_force({0, 10}, ForceMode::Impulse);
  EXPECT_FLOAT_EQ(pushed.velocity().y, 0) << "a force waits for the step";
  EXPECT_FLOAT_EQ(kicked.velocity().y, 5) << "an impulse changes the speed at once: J/m";
  const uint64_t before = physics.steps();
  while (physics.steps() == before) h.step();
  const float dt = e.clock().fixed_delta();
  // At 0.02 s a step this is 10 / 2 · 0.02 = 0.1. A force that was kept would have brought it to
  // 0.3 by the third step, which the last check rules out.
  EXPECT_NEAR(pushed.velocity().y, 10 / 2.f * dt, 1e-5f) << "a force adds F/m·dt over one step";
  while (physics.steps() < before + 3) h.step();
  EXPECT_NEAR(pushed.velocity().y, 10 / 2.f * dt, 1e-5f) << "forces are cleared after their step";
}

TEST(Physics, HugeFrameDeltaRunsFewStepsAndDoesNotTunnel) {
  Harness h;
  Engine& e = h.engine();
  auto& physics = e.system<PhysicsWorld>();
  Object& floor = make(e, "Block", {0, 0});
  floor.add<Collider2D>(box_collider_def({4, 0.2f}));
  // The ball's underside starts 0.3 above the floor's top. At 40 units a second it covers 0.2 in
  // one step of 0.005 s, the floor's whole thickness, so testing for overlap only at the end of
  // steps could miss the floor.
  Object& ball = make(e, "Ball", {0, 0.6f});
  add_body(ball, BodyType::Dynamic).set_velocity({0, -40});
  ball.add<Collider2D>(circle_collider_def(0.2f));
  // A fine step, so the capped frame delta (0.1 s) would need 20 steps: more
  // than the 8 a frame may run. At the default step the delta cap alone
  // keeps a frame to 5, and the step cap would never be reached.
  e.clock().set_fixed_delta(0.005f);
  for (int i = 0; i < 5; ++i) {
    const uint64_t before = physics.steps();
    e.step_frame(30.0);  // a stalled machine
    EXPECT_EQ(physics.steps() - before, 8u) << "a stalled frame runs the step cap, then drops the backlog";
  }
  EXPECT_GT(ball.get<Transform>()->position().y, 0) << "the fast ball stays above the thin floor";
}

TEST(Physics, HandlerMayDestroyTheOtherObjectAndItsContactsEndThere) {
  Harness h;
  Engine& e = h.engine();
  e.system<PhysicsWorld>().set_gravity({0, 0});
  Object& zone = make(e, "Zone", {0, 0});
  zone.add<Collider2D>(trigger_box({2, 2}));
  auto& zone_log = zone.add<ContactLog>();
  zone_log.destroy_other_on_enter = true;
  // Starts inside the zone, so the enter comes without any movement.
  Object& first = make(e, "First", {0, 0});
  add_body(first, BodyType::Dynamic);
  first.add<Collider2D>(box_collider_def({0.5f, 0.5f}));
  auto& first_log = first.add<ContactLog>();
  // The plain reference first_log dangles once the object is destroyed, so after the step only
  // this Ref may be asked.
  Ref<ContactLog> first_ref(&first_log);
  h.step_seconds(0.5);
  EXPECT_FALSE(first_ref) << "the handler destroyed the body";
  const std::vector<std::string> expected{"trigger+ First"};
  EXPECT_EQ(zone_log.lines, expected) << "no exit reaches anyone for a destroyed collider";
}

// Moves its own object elsewhere on every enter, hiding and showing it on the way.
class Hopper : public Component, public ContactReceiver {
 public:
  int enters = 0;
  void on_trigger_enter(const Contact2D&) override {
    ++enters;
    // Runs inside the contact callback, so the collider leaves the world and comes back while its
    // own contact is still being reported.
    object().set_active(false);
    auto& t = *object().get<Transform>();
    // Mirrors the height, so the coin goes from 3 to -3 and back to 3.
    t.local_position.y = -t.local_position.y;
    object().set_active(true);
  }
};

TEST(Physics, TriggerMovedByItsOwnHandlerMeetsTheBodyAgainAtItsNewPlace) {
  Harness h;
  Engine& e = h.engine();
  Object& coin = make(e, "Coin", {0, 3});
  coin.add<Collider2D>(trigger_box({0.5f, 0.5f}));
  auto& hopper = coin.add<Hopper>();
  Object& hero = make(e, "Character", {0, 0});
  add_body(hero, BodyType::Kinematic);
  hero.add<Collider2D>(circle_collider_def(0.3f));
  // Each round sends the hero to the coin's present height, then back to 0, clear of both places,
  // so that every meeting is a new enter. Six frames at 120 a second make 0.05 s, long enough for
  // at least two fixed steps.
  for (int i = 0; i < 3; ++i) {
    const float y = coin.get<Transform>()->position().y;
    hero.get<Transform>()->local_position = {0, y, 0};
    h.step(6);
    EXPECT_EQ(hopper.enters, i + 1) << "meeting " << i << " at height " << y;
    hero.get<Transform>()->local_position = {0, 0, 0};
    h.step(6);
  }
}

TEST(Physics, MovingTheTransformMovesTheBodyAndPointQueryFindsIt) {
  Harness h;
  Engine& e = h.engine();
  auto& physics = e.system<PhysicsWorld>();
  Object& box = make(e, "Box", {0, 0});
  add_body(box, BodyType::Kinematic);
  auto& collider = box.add<Collider2D>(box_collider_def({1, 1}));
  h.step();
  EXPECT_EQ(physics.overlap_point({0.2f, 0.2f}), &collider) << "point inside the box";
  box.get<Transform>()->local_position = {10, 0, 0};
  h.step_seconds(0.05);
  EXPECT_EQ(physics.overlap_point({0.2f, 0.2f}), nullptr) << "the body left with its transform";
  // The box now spans x from 9.5 to 10.5 and y from -0.5 to 0.5, which takes in this point.
  EXPECT_EQ(physics.overlap_point({10.2f, -0.3f}), &collider) << "found at its new place";
  box.set_active(false);
  h.step();
  EXPECT_EQ(physics.overlap_point({10.2f, -0.3f}), nullptr) << "a hidden object's collider is out of the world";
}

TEST(Physics, ColliderFollowsTheScaleOfItsObject) {
  Harness h;
  Engine& e = h.engine();
  auto& physics = e.system<PhysicsWorld>();
  Object& box = make(e, "Box", {0, 0});
  box.add<Collider2D>(box_collider_def({1, 1}));
  h.step();
  EXPECT_EQ(physics.overlap_point({1.5f, 0}), nullptr) << "outside the unit box";
  // The half width grows from 0.5 to 2, which takes in x = 1.5. The object has no Rigidbody2D, so
  // this covers a collider that stands alone.
  box.get<Transform>()->local_scale = {4, 4, 1};
  h.step_seconds(0.05);
  EXPECT_NE(physics.overlap_point({1.5f, 0}), nullptr) << "inside once scaled by 4";
}

TEST(Physics, DrawnPoseBlendsBetweenTheLastTwoSteps) {
  Harness h;
  Engine& e = h.engine();
  auto& physics = e.system<PhysicsWorld>();
  physics.set_gravity({0, 0});
  Object& o = make(e, "Mover", {0, 0});
  add_body(o, BodyType::Kinematic).set_velocity({10, 0});
  o.add<Collider2D>(box_collider_def({1, 1}));
  auto& t = *o.get<Transform>();
  const float dt = e.clock().fixed_delta();
  // Two steps must pass before there are two moving poses to blend between.
  const uint64_t first = physics.steps();
  while (physics.steps() < first + 2) h.step();
  // 120 frames a second against 50 steps: frames between steps draw between poses.
  for (int i = 0; i < 10; ++i) {
    h.step();
    const float x = t.position().x, drawn = t.drawn_position().x;
    EXPECT_LE(drawn, x + 1e-4f) << "drawn pose never runs ahead of the body";
    EXPECT_GE(drawn, x - 10 * dt - 1e-4f) << "drawn pose stays within the last step";
    // The body moves 10 · 0.02 = 0.2 a step, so at a fixed_alpha of 0.25 it is drawn 0.15 behind
    // its position.
    EXPECT_NEAR(drawn, x - 10 * dt * (1 - e.fixed_alpha()), 1e-3f) << "blend by fixed_alpha";
  }
  // No frame runs before the check, so the write alone must end the blend. Otherwise the object
  // would be drawn somewhere along the way.
  t.local_position = {-5, 0, 0};
  EXPECT_FLOAT_EQ(t.drawn_position().x, -5) << "a teleport draws at once where it went";
}

}  // namespace
}  // namespace velora::platform
