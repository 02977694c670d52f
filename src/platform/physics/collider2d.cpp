/*
 * Turns a ColliderDef into one Box2D fixture and keeps it on the right body. attach picks the
 * body, the Rigidbody2D's when that is live and otherwise a static one made here, and
 * build_fixture scales the shape for it. drop_fixture undoes both, so `own_body_` exists only
 * while its fixture does. Either way the Rigidbody2D recomputes its mass, because adding or
 * removing fixtures changes what Box2D derives from them.
 */
#include "platform/physics/collider2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform {
namespace {
constexpr float kMinExtent = 0.005f;  // Box2D's linear slop: nothing thinner is stable

// fabs also handles mirrored objects, whose negative scale would give negative extents. A half
// width of 0.002 is raised to 0.005.
float safe(float v) { return std::max(std::fabs(v), kMinExtent); }

// The box around `points`, for polygons Box2D cannot build.
void bounding_box(const std::vector<b2Vec2>& points, b2PolygonShape& out) {
  // Without points this leaves a minimum-size box at the body's origin, so a fixture can still be
  // made.
  b2Vec2 lo = points.empty() ? b2Vec2(0, 0) : points[0], hi = lo;
  for (const b2Vec2& p : points) {
    lo = b2Min(lo, p);
    hi = b2Max(hi, p);
  }
  out.SetAsBox(safe((hi.x - lo.x) / 2), safe((hi.y - lo.y) / 2), 0.5f * (lo + hi), 0);
}

// Box2D asserts on degenerate input; find out first whether a hull exists.
bool convex_enough(const std::vector<b2Vec2>& pts) {
  if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
  // The cross products add up to twice the signed area, so either winding passes. The threshold is
  // 4 * 0.005 * 0.005 = 0.0001, which rejects points that lie nearly on a line.
  float area2 = 0;
  for (size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
  return std::fabs(area2) > 4 * kMinExtent * kMinExtent;
}
}  // namespace

ColliderDef box_collider_def(Vec2 size) {
  ColliderDef d;
  d.shape = ColliderShape::Box;
  d.size = size;
  return d;
}
ColliderDef circle_collider_def(float radius) {
  ColliderDef d;
  d.shape = ColliderShape::Circle;
  d.radius = radius;
  return d;
}
ColliderDef polygon_collider_def(std::vector<Vec2> points) {
  ColliderDef d;
  d.shape = ColliderShape::Polygon;
  d.points = std::move(points);
  return d;
}

Collider2D::Collider2D(ColliderDef def) : def_(std::move(def)) {}
Collider2D::~Collider2D() = default;

b2Body* Collider2D::body() const { return fixture_ ? fixture_->GetBody() : nullptr; }

void Collider2D::set_trigger(bool trigger) {
  // Stored in the definition too, so that a later rebuild keeps the setting.
  def_.is_trigger = trigger;
  if (fixture_) fixture_->SetSensor(trigger);
}

bool Collider2D::scale_changed() const {
  const auto* t = object().get<Transform>();
  const Vec3 s = t ? t->lossy_scale() : Vec3{1, 1, 1};
  // Depth scale plays no part in a 2D shape, so a change in z alone causes no rebuild.
  return s.x != built_scale_.x || s.y != built_scale_.y;
}

void Collider2D::on_enable() { attach(); }
void Collider2D::on_disable() { drop_fixture(); }
void Collider2D::on_destroy() { drop_fixture(); }

void Collider2D::attach() {
  // Dropping first makes attach repeatable: it also serves to move a collider between bodies and
  // to rebuild it after a scale change.
  drop_fixture();
  Rigidbody2D* rb = object().get<Rigidbody2D>();
  b2Body* body = rb && rb->is_live() ? rb->body() : nullptr;
  if (!body) {
    // The link outlives the static body and is reused by the next one, since drop_fixture destroys
    // only the body.
    if (!own_link_) own_link_ = std::make_unique<BodyLink>();
    own_link_->transform = object().get<Transform>();
    // Recording the starting pose keeps the next step from seeing the new body as moved.
    read_pose(*own_link_, own_link_->written_position, own_link_->written_degrees);
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = {own_link_->written_position.x, own_link_->written_position.y};
    bd.angle = own_link_->written_degrees / kDegreesPerRadian;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(own_link_.get());
    own_body_ = engine().system<PhysicsWorld>().box2d().CreateBody(&bd);
    body = own_body_;
  }
  build_fixture(*body);
  if (rb && body == rb->body()) rb->refresh_mass();
}

void Collider2D::drop_fixture() {
  if (!fixture_) return;
  // Read before DestroyFixture, which frees the fixture. Contacts that end here reach the world's
  // listener and wait in its event queue.
  b2Body* body = fixture_->GetBody();
  body->DestroyFixture(fixture_);
  fixture_ = nullptr;
  if (body == own_body_) {
    engine().system<PhysicsWorld>().box2d().DestroyBody(own_body_);
    own_body_ = nullptr;
  } else if (auto* rb = object().get<Rigidbody2D>()) {
    rb->refresh_mass();
  }
}

void Collider2D::build_fixture(b2Body& body) {
  const auto* t = object().get<Transform>();
  // Remembered for scale_changed, which compares the current scale with the one this fixture was
  // built at.
  built_scale_ = t ? t->lossy_scale() : Vec3{1, 1, 1};
  const float sx = built_scale_.x, sy = built_scale_.y;
  const b2Vec2 centre{def_.offset.x * sx, def_.offset.y * sy};

  b2PolygonShape polygon;
  b2CircleShape circle;
  b2Shape* shape = &polygon;
  switch (def_.shape) {
    case ColliderShape::Box:
      polygon.SetAsBox(safe(def_.size.x * sx / 2), safe(def_.size.y * sy / 2), centre, 0);
      break;
    case ColliderShape::Circle:
      circle.m_p = centre;
      // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, 1)
      // gives 1.
      circle.m_radius = safe(def_.radius * std::max(std::fabs(sx), std::fabs(sy)));
      shape = &circle;
      break;
    case ColliderShape::Polygon: {
      std::vector<b2Vec2> pts;
      pts.reserve(def_.points.size());
      for (Vec2 p : def_.points) pts.push_back({p.x * sx + centre.x, p.y * sy + centre.y});
      if (convex_enough(pts)) {
        polygon.Set(pts.data(), static_cast<int32>(pts.size()));
      } else {
        bounding_box(pts, polygon);
      }
      break;
    }
  }
  b2FixtureDef fd;
  fd.shape = shape;
  fd.density = 1;
  fd.friction = def_.friction;
  fd.restitution = def_.restitution;
  fd.isSensor = def_.is_trigger;
  // The way back from a fixture to its collider, used by PhysicsWorld for contacts and queries.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixture_ = body.CreateFixture(&fd);
}

}  // namespace velora::platform
