// Collider2D: the shape of an object for the 2D physics.
//
//   block.add<Collider2D>(box_collider_def({2.4f, 0.4f}));
//   auto trigger = circle_collider_def(0.45f);
//   trigger.is_trigger = true;
//   chibi.add<Collider2D>(trigger);
//
// Sizes are world units at scale 1 and follow the object's scale (checked
// at every step). A collider shapes the Rigidbody2D on its own object; an
// object without one gets a static body of its own, which follows its
// Transform (moving a static collider moves it). A trigger reports contacts
// (see contact.hpp) but pushes nothing. Polygon points go counter-clockwise,
// 3 to 8 of them, convex; a polygon that cannot be built falls back to the
// box around its points.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

class b2Body;
class b2Fixture;

namespace velora::platform {

struct BodyLink;
class Rigidbody2D;

enum class ColliderShape { Box, Circle, Polygon };

struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  Vec2 size{1, 1};           // box: width and height
  float radius = 0.5f;       // circle
  std::vector<Vec2> points;  // polygon, counter-clockwise
  Vec2 offset{};             // centre relative to the object
  bool is_trigger = false;
  float friction = 0.4f;
  float restitution = 0;
};
ColliderDef box_collider_def(Vec2 size);
ColliderDef circle_collider_def(float radius);
ColliderDef polygon_collider_def(std::vector<Vec2> points);

class Collider2D : public Component {
 public:
  explicit Collider2D(ColliderDef def);
  ~Collider2D() override;

  const ColliderDef& def() const { return def_; }
  bool is_trigger() const { return def_.is_trigger; }
  void set_trigger(bool trigger);
  // The body of the object's Rigidbody2D, else its own static body; nullptr while hidden.
  b2Body* body() const;

  // For the physics module.
  void attach();        // (re)builds the fixture on the right body
  void drop_fixture();  // takes the fixture (and its own body) out of the world
  bool scale_changed() const;

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void build_fixture(b2Body& body);

  ColliderDef def_;
  b2Fixture* fixture_ = nullptr;
  b2Body* own_body_ = nullptr;
  std::unique_ptr<BodyLink> own_link_;
  Vec3 built_scale_{1, 1, 1};
};

}  // namespace velora::platform
