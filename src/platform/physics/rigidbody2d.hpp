// Rigidbody2D: puts its object under the 2D physics (Box2D behind it).
//
//   RigidbodyDef def = default_rigidbody_def();
//   def.type = BodyType::Kinematic;
//   auto& body = chibi.add<Rigidbody2D>(def);
//   chibi.add<Collider2D>(circle_collider_def(0.5f));
//   body.set_velocity({0, 0});
//   body.add_force({50, 360});               // over the next step: dv = F/m · step
//   body.add_force({0, 2}, ForceMode::Impulse);  // at once: dv = J/m
//
// Units: world units (metres), seconds, kilograms, degrees for angles and
// degrees per second for turning. The body's pose is its object's Transform
// (world position and z rotation): the physics writes it after every step,
// and a Transform moved by anything else moves the body at the next step
// (a teleport: velocities are kept). Colliders on the same object shape it.
// Dynamic bodies fall under the world gravity times their gravity scale and
// are pushed by forces and contacts; kinematic bodies move only by their
// velocity; static bodies never move by themselves. Dynamic and kinematic
// bodies are drawn blended between steps (see Transform's drawn pose).
//
// Values set before the body exists (its object never shown yet) are kept
// and applied when it is made. A hidden object's body leaves the world and
// comes back, with its velocities, when shown again.
#pragma once

#include <memory>

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

class b2Body;

namespace velora::platform {

class PhysicsWorld;
struct BodyLink;

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode {
  Force,    // a push over the next fixed step
  Impulse,  // a change of momentum at once
};

struct RigidbodyDef {
  BodyType type = BodyType::Dynamic;
  float mass = 1;  // kilograms, whatever the colliders' sizes
  float gravity_scale = 1;
  float linear_damping = 0;
  bool fixed_rotation = false;
  // Swept collision against static geometry, for small fast bodies.
  bool bullet = false;
};
RigidbodyDef default_rigidbody_def();

class Rigidbody2D : public Component {
 public:
  explicit Rigidbody2D(RigidbodyDef def = default_rigidbody_def());
  ~Rigidbody2D() override;

  BodyType type() const { return def_.type; }
  void set_type(BodyType type);
  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  float angular_velocity() const;  // degrees per second
  void set_angular_velocity(float degrees_per_second);
  float gravity_scale() const { return def_.gravity_scale; }
  void set_gravity_scale(float scale);
  float mass() const { return def_.mass; }
  void set_mass(float kilograms);
  // Forces pile up until the next step; impulses act at once. Either wakes the body.
  void add_force(Vec2 force, ForceMode mode = ForceMode::Force);

  // For the physics module: the Box2D body while the object is shown.
  b2Body* body() const { return body_; }
  // Applies the mass after the colliders changed.
  void refresh_mass();

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void make_body();

  RigidbodyDef def_;
  Vec2 velocity_{};
  float angular_velocity_ = 0;
  std::unique_ptr<BodyLink> link_;
  b2Body* body_ = nullptr;
};

}  // namespace velora::platform
