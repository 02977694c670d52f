// Drawing every screen against the same draws made with bare SDL calls:
//   DrawOverReplay/<target>/<screen>  one frame of the settled screen drawn
//       by the renderer, against the frame's own SDL calls recorded and
//       replayed bare (draw_replay.hpp), alternately in the same run, on the
//       software renderer (headless) and in a window (needs DISPLAY, e.g.
//       under xvfb-run); "ratio" is ours over the replay;
//   DrawOverPlainDraw/<target>/<screen>  the same frame against a bare
//       replay of the plain way's calls (every draw as asked, the covered
//       ones too, tints left to SDL), as the renderer drew before it took
//       those shortcuts: what they save. A settled screen draws the same
//       frame again and again, so on the software renderer ours is mostly
//       the copy of the steady picture (steady_layer.hpp);
//   DrawChangedOverPlainDraw/Software/<screen>  the same, each of our frames
//       drawn as one that begins otherwise than the one before, so nothing
//       is kept from earlier frames: a screen that changes all over;
//   ScreenshotOverDraw/<screen>  what a screenshot costs the frame that
//       takes it (drawing and reading back; the PNG is encoded and written
//       on a worker since screenshots left the frame) against drawing the
//       frame alone; "write_us" is the worker's encoding and writing, waited
//       for outside the timing so it never overlaps the drawing measured.
//       Before, this timed the PNG on the frame too (GM0 2.18×, GM2 2.53×);
//   Pacing_Hub, Pacing_HubReplay, Pacing_BareWindow  frame intervals in a
//       window under the limiter at 120 (pacing.hpp): the hub, its recorded
//       draws replayed bare, and a bare clear and present.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/screen_table.hpp"
#include "cached_data.hpp"
#include "draw_replay.hpp"
#include "pacing.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store.hpp"
#include "platform/window/window.hpp"
#include "support/harness.hpp"

namespace {
using namespace velora;
namespace fs = std::filesystem;

struct ScreenCase {
  const char* screen;
  bool hub_unlocked = false;  // the policy accepted and every game open
  bool photo_cached = false;  // the puzzle's first photo in the cache, so its level plays
};

enum class Target { Software, Window };

// A screen started and settled, drawing into the target.
struct ScreenRun {
  bench::CachedData data{"velora-ui-bench"};
  std::unique_ptr<platform::Harness> h;
  platform::Renderer* renderer = nullptr;
  std::string failure;

  ScreenRun(const ScreenCase& c, Target target) {
    platform::HarnessDef def;
    def.screens = app::register_screens;
    def.content = VELORA_BENCH_CONTENT;
    def.data_dir = data.path;
    def.store = platform::Store::in_memory();
    if (c.hub_unlocked) {
      def.store->set_int("PolicyAccept", 1000);
      def.store->set_int("AllGameUnlocked", 1);
    }
    h = std::make_unique<platform::Harness>(std::move(def));
    renderer = &h->engine().system<platform::Renderer>();
    if (target == Target::Window) {
      if (!bench::have_display()) {
        failure = "no display";
        return;
      }
      if (!h->engine().system<platform::Window>().open({540, 960, false, false})) {
        failure = "no window";
        return;
      }
    } else if (!renderer->open_offscreen(540, 960)) {
      failure = "no offscreen renderer";
      return;
    }
    h->start(c.screen);
    h->step_seconds(2.5);  // a window draws every step; offscreen, draw the last frames
    for (int i = 0; i < 8; ++i) renderer->draw_frame();
  }
  void finish_frame(Target target) {
    // Software drawing runs when SDL flushes; a window's frame ends with its present.
    if (target == Target::Software) SDL_RenderFlush(renderer->sdl());
  }
};

void DrawOverReplay(benchmark::State& state, ScreenCase c, Target target, bench::Replayed replayed,
                    bench::Frames frames) {
  ScreenRun run(c, target);
  if (!run.failure.empty()) {
    state.SkipWithError(run.failure.c_str());
    return;
  }
  bench::draw_over_replay(state, *run.renderer, target == Target::Window, replayed, frames);
}

void ScreenshotOverDraw(benchmark::State& state, ScreenCase c) {
  ScreenRun run(c, Target::Software);
  if (!run.failure.empty()) {
    state.SkipWithError(run.failure.c_str());
    return;
  }
  const fs::path file = run.data.path / "shot.png";
  // Not time_alternately: the worker's writing is waited for between the
  // two timed parts, so it never runs during the drawing measured.
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  Clock::duration shot{}, draw{}, write{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto written = run.renderer->queue_screenshot(file);
    const auto t1 = Clock::now();
    if (!written.get()) state.SkipWithError("screenshot failed");
    const auto t2 = Clock::now();
    run.renderer->draw_frame();
    run.finish_frame(Target::Software);
    const auto t3 = Clock::now();
    shot += t1 - t0;
    write += t2 - t1;
    draw += t3 - t2;
    state.SetIterationTime(seconds(t1 - t0));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["shot_us"] = seconds(shot) / n * 1e6;
  state.counters["draw_us"] = seconds(draw) / n * 1e6;
  state.counters["write_us"] = seconds(write) / n * 1e6;
  state.counters["ratio"] = seconds(shot) / seconds(draw);
}

const ScreenCase kScreens[] = {
    {"Home", true},        {"GM0"},  {"GM1"},   {"GM2"}, {"GM3"}, {"GM4"}, {"GM5"}, {"GM6"}, {"GM7"}, {"GM8"}, {"GM9"},
    {"GM10", false, true}, {"GM11"}, {"Multi"},
};

void register_all() {
  for (const ScreenCase& c : kScreens) {
    for (Target t : {Target::Software, Target::Window}) {
      const std::string where = std::string(t == Target::Software ? "Software/" : "Window/") + c.screen;
      struct Variant {
        const char* prefix;
        bench::Replayed replayed;
        bench::Frames frames;
      };
      for (const Variant v :
           {Variant{"DrawOverReplay/", bench::Replayed::SameCalls, bench::Frames::Alike},
            Variant{"DrawOverPlainDraw/", bench::Replayed::PlainCalls, bench::Frames::Alike},
            Variant{"DrawChangedOverPlainDraw/", bench::Replayed::PlainCalls, bench::Frames::EachChanged}}) {
        // Only a software renderer keeps steady pictures.
        if (v.frames == bench::Frames::EachChanged && t != Target::Software) continue;
        benchmark::RegisterBenchmark((v.prefix + where).c_str(), DrawOverReplay, c, t, v.replayed, v.frames)
            ->UseManualTime()
            ->Iterations(150)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  for (const ScreenCase& c : kScreens) {
    benchmark::RegisterBenchmark((std::string("ScreenshotOverDraw/") + c.screen).c_str(), ScreenshotOverDraw, c)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMicrosecond);
  }
}
const bool g_registered = (register_all(), true);

void Pacing_Hub(benchmark::State& state) {
  ScreenRun run({"Home", true}, Target::Window);
  if (!run.failure.empty()) {
    state.SkipWithError(run.failure.c_str());
    return;
  }
  platform::Engine& engine = run.h->engine();
  bench::measure_pacing(state, [&](double dt) {
    engine.system<platform::Window>().pump_events();
    engine.step_frame(dt);
  });
}
BENCHMARK(Pacing_Hub)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor that makes the hub's own draws: its recorded frame replayed bare each frame.
void Pacing_HubReplay(benchmark::State& state) {
  ScreenRun run({"Home", true}, Target::Window);
  if (!run.failure.empty()) {
    state.SkipWithError(run.failure.c_str());
    return;
  }
  platform::DrawList list;
  run.renderer->record_next_frame(list);
  run.renderer->draw_frame();
  bench::replay_pacing(state, run.renderer->sdl(), list);
}
BENCHMARK(Pacing_HubReplay)->Iterations(1)->Unit(benchmark::kMillisecond);

void Pacing_BareWindow(benchmark::State& state) { bench::bare_window_pacing(state); }
BENCHMARK(Pacing_BareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
