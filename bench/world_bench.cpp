// The arcade games and the physics layer:
//   ArcadeFrame/<game>  one headless frame of a game being played by a bot
//                       (logic, physics, tweens; no drawing), in absolute
//                       time: the games exist only on our engine, so there
//                       is no program without it to compare with;
//   PhysicsStep/200     one fixed step of 200 bodies through PhysicsWorld
//                       (pose exchange, sensor tests, contact dispatch),
//                       against Box2DStep/200, a bare b2World::Step of the
//                       same bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/my_common.hpp"
#include "games/arcade/dedu_vor/dedu_vor_layout.hpp"
#include "games/arcade/rure_vazo_zid_edora/rure_vazo_zid_edora_layout.hpp"
#include "games/arcade/vodado/vodado_layout.hpp"
#include "platform/engine/object.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/world/transform.hpp"
#include "support/harness.hpp"

namespace {
using namespace velora::platform;

constexpr int kBodies = 200;

std::filesystem::path content_folder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "content";
}

struct ScreenRun {
  explicit ScreenRun(std::function<void(Engine&)> build) {
    HarnessDef def;
    def.screens = [build](ScreenTable& t) { t.add("Bench", build); };
    def.content = content_folder();
    h = std::make_unique<Harness>(std::move(def));
    h->start("Bench");
  }
  void frame() { h->engine().step_frame(); }
  // The bot: a tap every quarter second, alternating halves; the game
  // starts again whenever it reaches its results panel.
  void play(int frame_number) {
    if (frame_number % 30 != 0) return;
    Input& in = h->engine().system<Input>();
    const Vec2 at{frame_number % 60 == 0 ? 800.f : 280.f, 700};
    in.push_down(0, at, 0);
    in.push_up(0, at, 0);
    if (const Object* over = h->find("_Over"); over && over->active_self()) h->start("Bench");
  }
  std::unique_ptr<Harness> h;
};

void ArcadeFrame(benchmark::State& state, int game, void (*build)(Engine&)) {
  velora::MyCommon::playingGame = game;
  ScreenRun run(build);
  int n = 0;
  for (auto _ : state) {
    run.play(++n);
    run.frame();
  }
}
BENCHMARK_CAPTURE(ArcadeFrame, RureVazoZidEdora, 0, velora::build_rure_vazo_zid_edora)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ArcadeFrame, Vodado, 1, velora::build_vodado)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ArcadeFrame, DeduVor, 2, velora::build_dedu_vor)->Unit(benchmark::kMicrosecond);

// 200 boxes and circles in a heap on a floor, with a few static triggers.
Vec2 body_spot(int i) { return {static_cast<float>(i % 20) * 0.6f - 6, 1 + static_cast<float>(i / 20) * 0.7f}; }

void PhysicsStep(benchmark::State& state) {
  Harness h;
  Engine& e = h.engine();
  Object& floor = e.create("Floor");
  floor.add<Transform>();
  floor.add<Collider2D>(box_collider_def({20, 0.5f}));
  for (int i = 0; i < kBodies; ++i) {
    Object& o = e.create("Body");
    const Vec2 at = body_spot(i);
    o.add<Transform>().local_position = {at.x, at.y, 0};
    o.add<Rigidbody2D>();
    o.add<Collider2D>(i % 2 ? circle_collider_def(0.25f) : box_collider_def({0.5f, 0.5f}));
  }
  auto& physics = e.system<PhysicsWorld>();
  for (int i = 0; i < 100; ++i) physics.step();  // settle into a heap
  for (auto _ : state) physics.step();
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(PhysicsStep);

void Box2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  b2BodyDef floor_def;
  b2Body* floor = world.CreateBody(&floor_def);
  b2PolygonShape floor_shape;
  floor_shape.SetAsBox(10, 0.25f);
  floor->CreateFixture(&floor_shape, 1);
  b2PolygonShape box;
  box.SetAsBox(0.25f, 0.25f);
  b2CircleShape circle;
  circle.m_radius = 0.25f;
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    const Vec2 at = body_spot(i);
    bd.position = {at.x, at.y};
    b2Body* b = world.CreateBody(&bd);
    b->CreateFixture(i % 2 ? static_cast<b2Shape*>(&circle) : &box, 1);
  }
  for (int i = 0; i < 100; ++i) world.Step(0.02f, 8, 3);
  for (auto _ : state) world.Step(0.02f, 8, 3);
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(Box2DStep);

}  // namespace
