// The floor of drawing: a recorded frame (platform/render/draw_list.hpp)
// replayed with bare SDL calls on the same renderer and textures, as a
// program that knew the frame's draws in advance would make them.
#pragma once

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"

namespace velora::bench {

// The recorded calls, made again with bare SDL calls and nothing else.
inline void replay(SDL_Renderer* r, const platform::DrawList& list) { platform::play(r, list); }

// Runs `first` then `second` each iteration and reports the mean of each in
// microseconds (counters `<name>_us`) and `ratio`, first over second; the
// benchmark's own time is the first's.
template <class First, class Second>
void time_alternately(benchmark::State& state, const std::string& first_name, First&& first,
                      const std::string& second_name, Second&& second) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  Clock::duration a{}, b{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    first();
    const auto t1 = Clock::now();
    second();
    const auto t2 = Clock::now();
    a += t1 - t0;
    b += t2 - t1;
    state.SetIterationTime(seconds(t1 - t0));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters[first_name + "_us"] = seconds(a) / n * 1e6;
  state.counters[second_name + "_us"] = seconds(b) / n * 1e6;
  state.counters["ratio"] = seconds(a) / seconds(b);
}

// What the replay of draw_over_replay() plays: the very calls the renderer
// made, or the calls of the plain way of drawing the same frame (every draw
// as asked, tints left to SDL: Renderer::set_shortcuts(false)), which is
// what the renderer called before it took its shortcuts.
enum class Replayed { SameCalls, PlainCalls };
// What our frames are: the settled screen's, frame after frame alike, or
// each one a frame that begins otherwise than the one before (nothing kept
// from earlier frames: a screen that changes all over).
enum class Frames { Alike, EachChanged };

// Times the renderer drawing its current frame against the replay of that
// frame's recorded calls, alternately, and reports both and their ratio;
// the benchmark's own time is ours. `window`: each frame ends with a present,
// else with a flush of the software renderer.
inline void draw_over_replay(benchmark::State& state, platform::Renderer& renderer, bool window,
                             Replayed replayed = Replayed::SameCalls, Frames frames = Frames::Alike) {
  // A few frames each way first, so that the kept copies either way uses exist.
  auto settle = [&](bool shortcuts) {
    renderer.set_shortcuts(shortcuts);
    for (int i = 0; i < 4; ++i) renderer.draw_frame();
  };
  platform::DrawList list;
  settle(replayed == Replayed::SameCalls);
  renderer.record_next_frame(list);
  renderer.draw_frame();
  settle(true);
  SDL_Renderer* sdl = renderer.sdl();
  time_alternately(
      state, "ours",
      [&] {
        if (frames == Frames::EachChanged) renderer.forget_steady_picture();
        renderer.draw_frame();
        if (!window) SDL_RenderFlush(sdl);
      },
      "floor",
      [&] {
        replay(sdl, list);
        if (window) {
          SDL_RenderPresent(sdl);
        } else {
          SDL_RenderFlush(sdl);
        }
      });
  state.counters["draws"] = static_cast<double>(list.commands.size());
}

}  // namespace velora::bench
