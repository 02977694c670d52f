// Frame pacing in a window: the intervals between frames of a loop held by
// the game's own limiter (FramePacer) at 120 frames a second, over ten
// seconds, as p50 and p99 in milliseconds. The floors run under the same
// limiter: the screen's recorded draws replayed bare in its window, and a
// bare SDL window that only clears and presents.
#pragma once

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "draw_replay.hpp"
#include "platform/time/frame_pacer.hpp"

namespace velora::bench {

inline constexpr int kPacedFps = 120;
inline constexpr double kPacedSeconds = 10;

inline bool have_display() { return SDL_getenv("DISPLAY") != nullptr; }

// Runs `frame(seconds since the last frame)` under the limiter for ten
// seconds and reports the intervals' percentiles as counters.
inline void measure_pacing(benchmark::State& state, const std::function<void(double)>& frame) {
  std::vector<double> intervals;
  intervals.reserve(static_cast<size_t>(kPacedSeconds * kPacedFps * 2));
  for (auto _ : state) {
    platform::FramePacer pacer;
    double total = 0;
    while (total < kPacedSeconds) {
      const double dt = pacer.wait_next_frame(kPacedFps);
      frame(dt);
      intervals.push_back(dt);
      total += dt;
    }
  }
  std::sort(intervals.begin(), intervals.end());
  auto at = [&](double q) { return intervals[static_cast<size_t>(q * static_cast<double>(intervals.size() - 1))]; };
  state.counters["p50_ms"] = at(0.50) * 1000;
  state.counters["p99_ms"] = at(0.99) * 1000;
  state.counters["frames"] = static_cast<double>(intervals.size());
}

// The floor that draws what the screen draws: a recorded frame replayed with
// bare SDL calls and presented, each frame, in the screen's own window.
inline void replay_pacing(benchmark::State& state, SDL_Renderer* r, const platform::DrawList& list) {
  measure_pacing(state, [&](double) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    replay(r, list);
    SDL_RenderPresent(r);
  });
}

// A bare SDL window that clears and presents: what the limiter holds with no drawing.
inline void bare_window_pacing(benchmark::State& state) {
  if (!have_display() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 540, 960, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (w && !r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (r) {
    measure_pacing(state, [r](double) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_SetRenderDrawColor(r, 27, 20, 51, 255);
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
    });
    SDL_DestroyRenderer(r);
  } else {
    state.SkipWithError("no renderer");
  }
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace velora::bench
