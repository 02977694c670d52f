// Cost of one engine frame with N objects, each with an updating component
// and a running sequence, against two floors in the same run: a
// hand-written loop making the same N virtual update calls, and that loop
// with each item also counting down its own quarter-second timer, as the
// sequences do. Compare at the same N.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/harness.hpp"

namespace {
using namespace velora::platform;

class Spinner : public Component {
 public:
  Sequence tick() {
    while (true) {
      co_await wait(0.25);
      ++turns;
    }
  }
  int turns = 0;
  float angle = 0;

 protected:
  void start() override { run(tick()); }
  void update() override { angle += engine().clock().delta() * 90.f; }
};

void EngineFrame(benchmark::State& state) {
  Harness h;
  for (int i = 0; i < state.range(0); ++i) h.engine().create("Spinner").add<Spinner>();
  h.step();  // starts
  for (auto _ : state) h.engine().step_frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EngineFrame)->Arg(1)->Arg(100)->Arg(10000);

struct PlainUpdater {
  virtual ~PlainUpdater() = default;
  virtual void update(float dt) { angle += dt * 90.f; }
  float angle = 0;
};

void FloorVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainUpdater>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainUpdater>());
  for (auto _ : state) {
    for (auto& item : items) item->update(1.f / 120);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FloorVirtualLoop)->Arg(1)->Arg(100)->Arg(10000);

struct PlainTimedUpdater : PlainUpdater {
  void update(float dt) override {
    angle += dt * 90.f;
    left -= dt;
    if (left <= 0) {
      left += 0.25f;
      ++turns;
    }
  }
  float left = 0.25f;
  int turns = 0;
};

void FloorVirtualLoopWithTimers(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainUpdater>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainTimedUpdater>());
  for (auto _ : state) {
    for (auto& item : items) item->update(1.f / 120);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FloorVirtualLoopWithTimers)->Arg(1)->Arg(100)->Arg(10000);

}  // namespace
