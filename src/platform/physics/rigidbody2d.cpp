/*
 * Owns one Box2D body for its object, made when first enabled and kept, merely disabled, while
 * hidden. Colliders attach their fixtures to it and call refresh_mass, which puts the configured
 * mass back over the one Box2D derives. Setters store their value as well as passing it on, so
 * they also work before the body exists. Angles are degrees outside and radians in Box2D.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform {
namespace {
b2BodyType to_b2(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

template <class F>
void for_each_collider(Object& o, F fn) {
  for (size_t i = 0; i < o.components().size(); ++i) {
    auto* c = dynamic_cast<Collider2D*>(o.components()[i].get());
    if (c && !c->destroyed()) fn(*c);
  }
}
}  // namespace

RigidbodyDef default_rigidbody_def() { return {}; }

Rigidbody2D::Rigidbody2D(RigidbodyDef def) : def_(def) {}
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::make_body() {
  auto* t = object().get<Transform>();
  if (!t) spdlog::warn("'{}': a Rigidbody2D needs a Transform; the body stays at the origin", object().name());
  link_ = std::make_unique<BodyLink>();
  link_->transform = t;
  // Fills the written pose, so that the body starts where the Transform is and the first step sees
  // no move.
  read_pose(*link_, link_->written_position, link_->written_degrees);
  b2BodyDef bd;
  bd.type = to_b2(def_.type);
  bd.position = {link_->written_position.x, link_->written_position.y};
  bd.angle = link_->written_degrees / kDegreesPerRadian;
  bd.linearVelocity = {velocity_.x, velocity_.y};
  bd.angularVelocity = angular_velocity_ / kDegreesPerRadian;
  bd.gravityScale = def_.gravity_scale;
  bd.linearDamping = def_.linear_damping;
  bd.fixedRotation = def_.fixed_rotation;
  bd.bullet = def_.bullet;
  // Box2D keeps this raw pointer, so `link_` must live as long as the body. on_enable calls
  // make_body only when there is none.
  bd.userData.pointer = reinterpret_cast<uintptr_t>(link_.get());
  body_ = engine().system<PhysicsWorld>().box2d().CreateBody(&bd);
}

void Rigidbody2D::on_enable() {
  // The body must exist before the colliders attach, since attach asks for it. Colliders enabled
  // earlier stand on static bodies of their own and move over here.
  if (!body_) make_body();
  body_->SetEnabled(true);
  for_each_collider(object(), [](Collider2D& c) {
    if (c.is_live()) c.attach();
  });
  // Covers a body without live colliders, for which no attach has set the mass.
  refresh_mass();
}

void Rigidbody2D::on_disable() {
  if (body_) body_->SetEnabled(false);  // keeps its velocities for when it is shown again
}

void Rigidbody2D::on_destroy() {
  if (!body_) return;
  // Fixtures go first: DestroyBody would free them and leave each collider holding a dangling
  // pointer.
  for_each_collider(object(), [](Collider2D& c) { c.drop_fixture(); });
  engine().system<PhysicsWorld>().box2d().DestroyBody(body_);
  body_ = nullptr;
  if (auto* t = object().get<Transform>()) t->clear_step_poses();
  // An object on its way out needs no replacement bodies. Otherwise the null `body_` makes attach
  // choose static ones.
  if (object().destroying()) return;
  for_each_collider(object(), [](Collider2D& c) {
    if (c.is_live()) c.attach();  // they stand on their own static bodies now
  });
}

void Rigidbody2D::set_type(BodyType type) {
  def_.type = type;
  if (!body_) return;
  body_->SetType(to_b2(type));
  if (type == BodyType::Static) {
    // push_poses skips static bodies, so the last pair of step poses would never be replaced.
    if (auto* t = object().get<Transform>()) t->clear_step_poses();
  }
  refresh_mass();
}

Vec2 Rigidbody2D::velocity() const {
  // `velocity_` holds only the last value set, not what the simulation made of it, so a live body
  // is asked instead.
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angular_velocity() const {
  return body_ ? body_->GetAngularVelocity() * kDegreesPerRadian : angular_velocity_;
}

void Rigidbody2D::set_angular_velocity(float dps) {
  angular_velocity_ = dps;
  if (body_) body_->SetAngularVelocity(dps / kDegreesPerRadian);
}

void Rigidbody2D::set_gravity_scale(float scale) {
  def_.gravity_scale = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::set_mass(float kilograms) {
  // Zero, negative and NaN values leave the old mass in place.
  def_.mass = kilograms > 0 ? kilograms : def_.mass;
  refresh_mass();
}

void Rigidbody2D::add_force(Vec2 f, ForceMode mode) {
  // Without an enabled body the push is dropped, not saved for later.
  if (!body_ || !body_->IsEnabled()) return;
  if (mode == ForceMode::Force) {
    body_->ApplyForceToCenter({f.x, f.y}, true);
  } else {
    // An impulse changes the velocity at once, while a force acts over the next step. `true` wakes
    // a sleeping body.
    body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
  }
}

void Rigidbody2D::refresh_mass() {
  if (!body_ || def_.type != BodyType::Dynamic) return;
  // Box2D spreads mass by the colliders' areas; we keep its centre and the
  // shape of its inertia but scale it to the body's own mass.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  const float shape_mass = md.mass;
  // Inertia grows in proportion to mass: shapes of mass 2 with inertia 0.5 and a set mass of 6
  // give 0.5 * 6 / 2 = 1.5. Without shape mass, half the mass stands in and avoids a division by
  // zero.
  md.I = shape_mass > 0 ? md.I * def_.mass / shape_mass : def_.mass * 0.5f;
  md.mass = def_.mass;
  if (shape_mass <= 0) md.center = {0, 0};
  body_->SetMassData(&md);
}

}  // namespace velora::platform
