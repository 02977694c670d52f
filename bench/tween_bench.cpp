// One tween pass over N running tweens, beside its floor in the same run: a
// hand-written loop making the same N eased lerps of the same values into
// the same RectTransforms (no handles, no records, no pool, no liveness). TweenOverFloor
// times both alternately and reports their ratio as a counter. Every figure
// also reports the heap allocations a pass makes, which must be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Replaced for the count; GCC cannot see that these two pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace velora::platform;

constexpr float kSeconds = 0.75f;
constexpr Vec2 kTo{400, 900};

// N boxes, each with a tween that restarts for ever, so a pass never ends one.
struct Scene {
  Harness h;
  std::vector<RectTransform*> boxes;
  explicit Scene(int n) {
    for (int i = 0; i < n; ++i) {
      auto& rect = h.engine().create("Box").add<RectTransform>();
      rect.anchored_position = {static_cast<float>(i % 100), static_cast<float>(i / 100)};
      tween::move_anchored(rect, kTo, kSeconds).loops(kInfinite);
      boxes.push_back(&rect);
    }
    h.step();  // every tween has started and read its start value
  }
  TweenSystem& tweens() { return h.engine().system<TweenSystem>(); }
  void next_frame() { h.engine().clock().begin_frame(1.0 / 120); }
};

// The same lerps written by hand: each item its own start, length, start
// and end values (as independent tweens have; one shared progress would let
// the compiler ease once for all), eased progress, one write each.
struct PlainLerps {
  struct Item {
    RectTransform* rect;
    Vec2 from, to;
    double start;
    double seconds;
  };
  std::vector<Item> items;
  explicit PlainLerps(Scene& scene) {
    const double start = scene.h.engine().clock().time();
    for (RectTransform* rect : scene.boxes) items.push_back({rect, rect->anchored_position, kTo, start, kSeconds});
  }
  void run(double now) {
    for (Item& item : items) {
      const auto local = static_cast<float>(std::fmod(now - item.start, item.seconds) / item.seconds);
      item.rect->anchored_position = lerp(item.from, item.to, ease(Ease::OutQuad, local));
    }
  }
};

void report_allocations(benchmark::State& state, long before, long passes) {
  state.counters["allocs_per_pass"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(passes);
}

void TweenPass(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const long before = g_allocations.load();
  for (auto _ : state) {
    scene.next_frame();
    scene.tweens().pass();
    benchmark::ClobberMemory();
  }
  report_allocations(state, before, state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenPass)->Arg(10000);

void PlainLerpFloor(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  PlainLerps floor(scene);
  for (auto _ : state) {
    scene.next_frame();
    floor.run(scene.h.engine().clock().time());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainLerpFloor)->Arg(10000);

// Both, alternately, on the same boxes; the reported time is the tween pass's.
void TweenOverFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Scene scene(static_cast<int>(state.range(0)));
  PlainLerps floor(scene);
  const long before = g_allocations.load();
  Clock::duration tween_time{}, floor_time{};
  for (auto _ : state) {
    scene.next_frame();
    const auto t0 = Clock::now();
    floor.run(scene.h.engine().clock().time());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    scene.tweens().pass();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    floor_time += t1 - t0;
    tween_time += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  // The floor makes no allocation, so every one counted belongs to the passes.
  report_allocations(state, before, state.iterations());
  state.counters["ratio"] = std::chrono::duration<double>(tween_time).count() /
                            std::chrono::duration<double>(floor_time).count();
}
BENCHMARK(TweenOverFloor)->Arg(10000)->UseManualTime();

}  // namespace
