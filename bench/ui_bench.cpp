// Frame cost of the hub (all games unlocked, every tile shown):
//   headless, against an empty screen in the same run;
//   in a real window (needs DISPLAY, e.g. under xvfb-run), against a bare
//   SDL clear + present of the same window size in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "app/screen_table.hpp"
#include "support/harness.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/store/store.hpp"

namespace {
using namespace velora;

platform::HarnessDef hub_def() {
  platform::HarnessDef def;
  def.screens = app::register_screens;
  def.content = VELORA_BENCH_CONTENT;
  def.store = platform::Store::in_memory();
  def.store->set_int("PolicyAccept", 1000);
  def.store->set_int("AllGameUnlocked", 1);
  return def;
}

void run_frames(benchmark::State& state, platform::Harness& h, bool draw) {
  auto& r = h.engine().system<platform::Renderer>();
  for (auto _ : state) {
    h.engine().step_frame();
    if (draw) r.draw_frame();
  }
}

void HubFrameHeadless(benchmark::State& state) {
  platform::Harness h(hub_def());
  h.engine().system<platform::Renderer>().open_offscreen(540, 960);
  h.start("Home");
  h.step_seconds(1);
  run_frames(state, h, true);
}
BENCHMARK(HubFrameHeadless)->Unit(benchmark::kMicrosecond);

void EmptyFrameHeadless(benchmark::State& state) {
  platform::HarnessDef def;
  def.screens = [](platform::ScreenTable& t) { t.add("Empty", [](platform::Engine&) {}); };
  platform::Harness h(std::move(def));
  h.engine().system<platform::Renderer>().open_offscreen(540, 960);
  h.start("Empty");
  run_frames(state, h, true);
}
BENCHMARK(EmptyFrameHeadless)->Unit(benchmark::kMicrosecond);

bool have_display() { return SDL_getenv("DISPLAY") != nullptr; }

void HubFrameWindow(benchmark::State& state) {
  if (!have_display() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  {
    platform::Harness h(hub_def());
    if (!h.engine().system<platform::Window>().open({540, 960, false, false})) {
      state.SkipWithError("no window");
      return;
    }
    h.start("Home");
    h.step_seconds(1);
    for (auto _ : state) {
      h.engine().system<platform::Window>().pump_events();
      h.engine().step_frame();  // draws and presents in the draw phase
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(HubFrameWindow)->Unit(benchmark::kMicrosecond);

void FloorClearPresentWindow(benchmark::State& state) {
  if (!have_display() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 540, 960, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (w && !r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  for (auto _ : state) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 27, 20, 51, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  if (r) SDL_DestroyRenderer(r);
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(FloorClearPresentWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
