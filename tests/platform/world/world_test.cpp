/*
 * Checks the world components by building small scenes in a fresh headless engine per test and
 * reading back what they compute. Transforms and the camera's conversions are read straight after
 * a change, while following, particles and pooling need stepped frames to move on. The particle
 * and pool tests lean on the active flag: showing an object starts its effect, and a finished
 * effect clears the flag again, which is also what makes a pooled copy free.
 */
#include <gtest/gtest.h>

#include "platform/engine/object.hpp"
#include "platform/render/renderer.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/particle_effect.hpp"
#include "platform/world/pool_spawner.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// The position is set as local, so with a parent `at` is in the parent's frame; without one it is
// the world position.
Object& make(Engine& e, const char* name, Vec3 at, Object* parent = nullptr) {
  Object& o = e.create(name, parent);
  o.add<Transform>().local_position = at;
  return o;
}

TEST(World, ChildTransformComposesWithItsParent) {
  Harness h;
  Engine& e = h.engine();
  Object& parent = make(e, "Parent", {1, 2, 0});
  parent.get<Transform>()->local_rotation.z = 90;
  parent.get<Transform>()->local_scale = {2, 2, 1};
  Object& child = make(e, "Child", {1, 0, 0}, &parent);
  // Scale comes first, then rotation, then the parent's position: (1,0) doubles to (2,0), turns to
  // (0,2), and adding (1,2) gives (1,4).
  const Vec3 p = child.get<Transform>()->position();
  EXPECT_NEAR(p.x, 1, 1e-5f) << "rotated a quarter turn and doubled: (1,0) goes to (0,2)";
  EXPECT_NEAR(p.y, 4, 1e-5f) << "rotated a quarter turn and doubled: (1,0) goes to (0,2)";
  // The same steps undone in reverse: (-3,2) less (1,2) is (-4,0), turned back a quarter is (0,4),
  // and halved is (0,2).
  child.get<Transform>()->set_position({-3, 2, 0});
  EXPECT_NEAR(child.get<Transform>()->local_position.y, 2, 1e-5f) << "world (-3,2) back into the parent frame";
}

TEST(World, CameraConvertsBothWaysAndKeepsItsWorldHeight) {
  Harness h;
  Engine& e = h.engine();
  Object& cam_obj = make(e, "Main Camera", {3, -7, -50});
  auto& cam = cam_obj.add<Camera>();
  cam.size = 5;
  EXPECT_EQ(Camera::main(e), &cam) << "the only live camera is the main one";
  const Rect view = cam.view_rect();
  EXPECT_FLOAT_EQ(view.h, 10) << "the view is twice the size high";
  EXPECT_NEAR(view.w, 10 * 9.f / 16, 1e-4f) << "and 9:16 of that wide";
  const Vec2 centre = cam.world_to_canvas({3, -7});
  EXPECT_NEAR(centre.x, 540, 1e-3f) << "the camera's position is the canvas centre";
  EXPECT_NEAR(centre.y, 960, 1e-3f) << "the camera's position is the canvas centre";
  // The canvas is 1080 by 1920 with y pointing up, so its top edge is the camera's y of -7 plus
  // the size of 5, which is -2.
  const Vec2 top_right = cam.canvas_to_world({1080, 1920});
  EXPECT_NEAR(top_right.y, -2, 1e-4f) << "the canvas top is size above the camera";
  const Vec2 back = cam.world_to_canvas(cam.canvas_to_world({123, 456}));
  EXPECT_NEAR(back.x, 123, 1e-3f) << "round trip";
  EXPECT_NEAR(back.y, 456, 1e-3f) << "round trip";

  // The window's shape never changes what the camera sees.
  auto& renderer = e.system<Renderer>();
  ASSERT_TRUE(renderer.open_offscreen(800, 600)) << "a wide offscreen window";
  EXPECT_FLOAT_EQ(cam.view_rect().h, 10) << "world height kept in a wide window";
  ASSERT_TRUE(renderer.open_offscreen(300, 1200)) << "a tall offscreen window";
  EXPECT_FLOAT_EQ(cam.view_rect().h, 10) << "world height kept in a tall window";
}

TEST(World, CameraFollowKeepsItsOffsetOnTheAxesAsked) {
  Harness h;
  Engine& e = h.engine();
  Object& cam_obj = make(e, "Main Camera", {0, 0, -10});
  auto& cam = cam_obj.add<Camera>();
  Object& target = make(e, "Target", {3, 4, 0});
  cam.follow.target = target.get<Transform>();
  // With y followed, the camera should settle at 4 + 2 = 6. The x offset is 0 and the target's x
  // is 3, so an x that stays at 0 shows the axis is really off.
  cam.follow.offset = {0, 2};
  cam.follow.x = false;
  h.step();
  const Vec3 p = cam_obj.get<Transform>()->position();
  EXPECT_FLOAT_EQ(p.y, 6) << "2 above the target";
  EXPECT_FLOAT_EQ(p.x, 0) << "x not followed";
  EXPECT_FLOAT_EQ(p.z, -10) << "z kept";
  // The camera still holds a follow target when the object goes, so these frames also check that
  // following copes with a destroyed target.
  e.destroy(&target);
  h.step(2);
  EXPECT_FLOAT_EQ(cam_obj.get<Transform>()->position().y, 6) << "a gone target leaves the camera where it was";
}

TEST(World, SpriteIsVisibleOnlyInsideALiveCameraView) {
  Harness h;
  Engine& e = h.engine();
  Object& cam_obj = make(e, "Main Camera", {0, 0, 0});
  cam_obj.add<Camera>().size = 5;
  Object& chibi = make(e, "Chibi", {0, 0, 0});
  auto& sprite = chibi.add<SpriteRenderer>();
  sprite.size = {1, 1};
  struct Case {
    Vec3 at;
    bool visible;
  };
  // The view reaches 5 up and 10 * 9 / 16 / 2 = 2.8125 sideways, and the sprite adds half its
  // size, 0.5. The limits are therefore 5.5 and 3.3125, and the cases sit just on either side: a
  // sprite counts as visible while any part of it overlaps the view, even with its centre outside.
  for (const Case& c : {Case{{0, 0, 0}, true}, Case{{0, 5.4f, 0}, true}, Case{{0, 5.6f, 0}, false},
                        Case{{3.2f, 0, 0}, true}, Case{{3.4f, 0, 0}, false}, Case{{0, -5.6f, 0}, false}}) {
    chibi.get<Transform>()->local_position = c.at;
    EXPECT_EQ(sprite.is_visible(), c.visible) << "sprite at (" << c.at.x << ", " << c.at.y << ")";
  }
  chibi.get<Transform>()->local_position = {0, 0, 0};
  cam_obj.set_active(false);
  EXPECT_FALSE(sprite.is_visible()) << "no live camera sees anything";
}

TEST(World, OneShotEffectBurstsAgesOutAndHidesItself) {
  Harness h;
  Engine& e = h.engine();
  Object& fx = make(e, "Smoke", {0, 0, 0});
  // Hidden before the effect is added, so that the later set_active(true) is what sets off the
  // burst.
  fx.set_active(false);
  ParticleSettings s;
  s.burst = 12;
  s.lifetime = 0.5f;
  s.start_color = Color::hex(0xFF0000);
  auto& effect = fx.add<ParticleEffect>(s);
  fx.set_active(true);
  EXPECT_EQ(effect.live_count(), 12) << "showing the effect bursts";
  h.step_seconds(0.25);
  EXPECT_EQ(effect.live_count(), 12) << "halfway through their lives";
  // Together with the first quarter second this makes 0.55 s, just past the lifetime of 0.5 s.
  h.step_seconds(0.3);
  EXPECT_EQ(effect.live_count(), 0) << "all aged out";
  EXPECT_FALSE(fx.active_self()) << "a finished one-shot effect hides itself";
}

TEST(World, StreamEmitsAtItsRateForItsDuration) {
  Harness h;
  Engine& e = h.engine();
  Object& fx = make(e, "Sparks", {0, 0, 0});
  ParticleSettings s;
  s.burst = 0;
  s.rate = 40;
  s.duration = 0.5f;
  // Particles outlive the whole test and the cap of 100 is far off, so the live count equals the
  // number emitted: 40 * 0.5 = 20, give or take one for frame rounding.
  s.lifetime = 10;
  s.max_particles = 100;
  auto& effect = fx.add<ParticleEffect>(s);
  h.step_seconds(1);
  EXPECT_NEAR(effect.live_count(), 20, 1) << "40 a second for half a second";
}

TEST(World, PoolSpawnerHandsOutFreeCopiesThenReusesTheOldest) {
  Harness h;
  Engine& e = h.engine();
  Object& proto = make(e, "Smoke", {0, 0, 0});
  proto.set_active(false);
  ParticleSettings s;
  s.lifetime = 0.2f;
  proto.add<ParticleEffect>(s);
  auto& pool = e.system<PoolSpawner>();

  Object* first = pool.next(proto, 2);
  ASSERT_NE(first, nullptr) << "a copy of the effect";
  EXPECT_NE(first, &proto) << "the prototype itself is never handed out";
  EXPECT_FALSE(first->active_self()) << "handed out hidden";
  EXPECT_EQ(first->name(), "Smoke") << "copies carry the prototype's name";
  // Being handed out does not reserve a copy; only activating it does. A caller that wants two
  // copies must show the first before asking for the next.
  EXPECT_EQ(pool.next(proto, 2), first) << "still free: the same copy again";
  first->set_active(true);
  Object* second = pool.next(proto, 2);
  EXPECT_NE(second, first) << "the first is busy: a new copy";
  second->set_active(true);
  EXPECT_EQ(pool.next(proto, 2), first) << "at capacity: the oldest is reused";
  EXPECT_EQ(pool.pooled(proto), 2) << "the pool never grows past its capacity";
  // Longer than the 0.2 s lifetime, so the copy's particles are gone and the effect has hidden
  // itself.
  h.step_seconds(0.5);
  EXPECT_FALSE(second->active_self()) << "done effects hide themselves and are free again";
}

}  // namespace
}  // namespace velora::platform
