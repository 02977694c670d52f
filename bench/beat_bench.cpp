// The rhythm game Zivo Ruv Aved on the null audio device:
//   BeatPlayFrame      one headless frame of a song being played, 30 orbs
//                      on the field, in absolute time: no program plays
//                      this game without our engine to compare it with;
//   SongClockOffset    over 60 s of a song, the song time at which the orbs
//                      are drawn (the camera's height) against the audio
//                      clock of the same frame: max and mean, in ms;
//   TapJudgementError  taps injected with event times between frames,
//                      rounded down to whole milliseconds as SDL 2 stamps
//                      them: the song time a tap is judged at against the
//                      audio clock at the true moment of the tap, in ms;
//   Pacing_Beat, Pacing_BeatReplay  frame intervals in a window under the
//                      limiter at 120 while a song plays, against the same
//                      frame's draws replayed bare (pacing.hpp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/screen_table.hpp"
#include "games/beat/ftb_play.hpp"
#include "games/beat/ftb_song_lib.hpp"
#include "pacing.hpp"
#include "platform/render/renderer.hpp"
#include "platform/window/window.hpp"
#include "platform/world/transform.hpp"
#include "server/content_server.hpp"
#include "support/harness.hpp"

namespace {
using namespace velora;
using namespace velora::platform;

constexpr int kSong = 1;
const std::filesystem::path kContent = VELORA_BENCH_CONTENT;

struct SongRun {
  // In a window (needs DISPLAY) when asked; `failure` says why it could not.
  explicit SongRun(bool window = false) {
    char pattern[] = "/tmp/velora-beat-bench-XXXXXX";
    data = mkdtemp(pattern);
    std::filesystem::create_directories(data / "ZivoRuvAved");
    std::filesystem::copy_file(
        kContent / "served/storage/velora-fan-content/VeloraBand/ZivoRuvAved" / ("nb" + std::to_string(kSong) + ".mp3"),
        data / "ZivoRuvAved" / ("nb" + std::to_string(kSong) + ".mp3"));
    HarnessDef def;
    def.screens = app::register_screens;
    def.content = kContent;
    def.data_dir = data;
    h = std::make_unique<Harness>(std::move(def));
    if (auto started = ContentServer::start({.root = kContent / "served"})) {
      server = std::move(started.value());
      h->resources().set_server_base(server->base());
    }
    if (window) {
      if (!bench::have_display() || !h->engine().system<Window>().open({540, 960, false, false})) {
        failure = "no window";
        return;
      }
    }
    h->start("GM11");
    while (!h->find("_Container")->active_in_hierarchy()) h->step();
    play = h->find("_TheGamePlay")->get<FTBPlay>();
    h->find("_TheLIB")->get<FTBSongLib>()->PickASong(kSong);
    wait_play();
  }
  ~SongRun() {
    h.reset();
    server.reset();
    std::filesystem::remove_all(data);
  }
  void wait_play() {
    while (!play->wePlaying) h->step();
  }
  // The music has started and the audio clock has had a frame to run.
  void wait_music() {
    while (!play->sPlayer->is_playing() || play->sPlayer->position() <= 0) h->step();
  }
  double camera_song_time() const {
    const float y = play->_CAM->get<Transform>()->position().y;
    return y / play->_MoveSpeed - play->theDelayToStart;
  }
  std::filesystem::path data;
  std::unique_ptr<Harness> h;
  std::unique_ptr<ContentServer> server;
  FTBPlay* play = nullptr;
  std::string failure;
};

void BeatPlayFrame(benchmark::State& state) {
  SongRun run;
  for (auto _ : state) {
    if (!run.play->wePlaying) {
      state.PauseTiming();
      run.play->ClickReplayGame();
      run.wait_play();
      state.ResumeTiming();
    }
    run.h->engine().step_frame();
  }
}
BENCHMARK(BeatPlayFrame)->Unit(benchmark::kMicrosecond);

// The frames of a song in a window; a finished song starts again.
void Pacing_Beat(benchmark::State& state) {
  SongRun run(true);
  if (!run.failure.empty()) {
    state.SkipWithError(run.failure.c_str());
    return;
  }
  Engine& engine = run.h->engine();
  bench::measure_pacing(state, [&](double dt) {
    engine.system<Window>().pump_events();
    engine.step_frame(dt);
    if (!run.play->wePlaying) run.play->ClickReplayGame();
  });
}
BENCHMARK(Pacing_Beat)->Iterations(1)->Unit(benchmark::kMillisecond);

void Pacing_BeatReplay(benchmark::State& state) {
  SongRun run(true);
  if (!run.failure.empty()) {
    state.SkipWithError(run.failure.c_str());
    return;
  }
  run.wait_music();
  Renderer& renderer = run.h->engine().system<Renderer>();
  DrawList list;
  renderer.record_next_frame(list);
  renderer.draw_frame();
  bench::replay_pacing(state, renderer.sdl(), list);
}
BENCHMARK(Pacing_BeatReplay)->Iterations(1)->Unit(benchmark::kMillisecond);

void SongClockOffset(benchmark::State& state) {
  SongRun run;
  run.wait_music();
  double max_ms = 0, sum_ms = 0;
  int frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60 * 120; ++i) {
      run.h->step();  // the camera is placed in update; the audio mixes the frame when it is drawn
      const double offset = std::fabs(run.camera_song_time() - run.play->sPlayer->position()) * 1000;
      max_ms = std::max(max_ms, offset);
      sum_ms += offset;
      ++frames;
    }
  }
  state.counters["max_ms"] = max_ms;
  state.counters["mean_ms"] = sum_ms / frames;
}
BENCHMARK(SongClockOffset)->Iterations(1)->Unit(benchmark::kMillisecond);

void TapJudgementError(benchmark::State& state) {
  SongRun run;
  run.wait_music();
  const FrameClock& clock = run.h->engine().clock();
  double max_ms = 0, sum_ms = 0;
  int taps = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) {
      run.h->step();
      // This frame's audio clock and the moment it stands for.
      const double audio = run.play->sPlayer->position();
      const double at = clock.unscaled_time();
      const double fraction = (i % 97) / 97.0;
      const double moment = at + fraction * clock.unscaled_delta();  // between this frame and the next
      const double stamped = std::floor(moment * 1000) / 1000;
      run.h->step();
      const double judged = run.play->SongTimeAt(stamped);
      const double truth = audio + (moment - at);
      const double error = std::fabs(judged - truth) * 1000;
      max_ms = std::max(max_ms, error);
      sum_ms += error;
      ++taps;
    }
  }
  state.counters["max_ms"] = max_ms;
  state.counters["mean_ms"] = sum_ms / taps;
}
BENCHMARK(TapJudgementError)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
