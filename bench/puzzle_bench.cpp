// The puzzle screen "GM10":
//   drawing a frame with the photo clipped by the rotated window, on the
//   software renderer, against the same frame's draws replayed with bare SDL
//   calls (draw_replay.hpp), and so with the window upright and with the
//   photo hidden (the clipped photo's own share);
//   a photo loaded from the cache through the HTTP client's local-file path
//   (worker thread, decode, hand-over to the frame) against a bare
//   SDL_image load of the same file.
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "app/screen_table.hpp"
#include "cached_data.hpp"
#include "draw_replay.hpp"
#include "games/puzzle/enl_main.hpp"
#include "games/puzzle/enl_play.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/net.hpp"
#include "support/harness.hpp"

namespace {
using namespace velora;
namespace fs = std::filesystem;

using bench::kPuzzlePhoto;

enum class Window { Rotated, Upright, PhotoHidden };

void puzzle_frames(benchmark::State& state, Window window) {
  bench::CachedData data{"velora-puzzle-bench"};
  platform::HarnessDef def;
  def.screens = app::register_screens;
  def.content = VELORA_BENCH_CONTENT;
  def.data_dir = data.path;
  platform::Harness h(std::move(def));
  h.engine().system<platform::Renderer>().open_offscreen(540, 960);
  h.start("GM10");
  for (int frame = 0; frame < 100000; ++frame) {
    h.step();
    if (h.find("GM10")->get<ENL_Main>()->level_ready()) break;
  }
  if (!h.find("GM10")->get<ENL_Main>()->level_ready()) {
    state.SkipWithError("the level did not load");
    return;
  }
  if (window == Window::Upright) h.find("theWindow")->get<platform::RectTransform>()->rotation = {};
  if (window == Window::PhotoHidden) h.find("thePhoto")->set_active(false);
  h.step();
  bench::draw_over_replay(state, h.engine().system<platform::Renderer>(), false);
}

void PuzzleFrameRotatedWindow(benchmark::State& state) { puzzle_frames(state, Window::Rotated); }
BENCHMARK(PuzzleFrameRotatedWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PuzzleFrameUprightWindow(benchmark::State& state) { puzzle_frames(state, Window::Upright); }
BENCHMARK(PuzzleFrameUprightWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PuzzleFramePhotoHidden(benchmark::State& state) { puzzle_frames(state, Window::PhotoHidden); }
BENCHMARK(PuzzleFramePhotoHidden)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PhotoFromCache(benchmark::State& state) {
  platform::Harness h;
  platform::HttpClient& http = h.engine().system<platform::Net>().http();
  for (auto _ : state) {
    platform::HttpRequest request = http.read_image(kPuzzlePhoto);
    while (!request.done()) {
      std::this_thread::yield();
      http.drain();
    }
    platform::RuntimeImage picture = request.take_image();
    if (!picture) state.SkipWithError("the photo did not load");
    benchmark::DoNotOptimize(picture.width());
  }
}
BENCHMARK(PhotoFromCache)->Unit(benchmark::kMillisecond);

void FloorBareImageLoad(benchmark::State& state) {
  for (auto _ : state) {
    SDL_Surface* s = IMG_Load(kPuzzlePhoto.c_str());
    if (!s) state.SkipWithError("the photo did not load");
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(FloorBareImageLoad)->Unit(benchmark::kMillisecond);

}  // namespace
