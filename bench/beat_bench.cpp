// The rhythm game Zivo Ruv Aved on the null audio device:
//   BeatPlayFrame      one headless frame of a song being played, 30 orbs
//                      on the field, against EmptyScreenFrame in the same run;
//   SongClockOffset    over 60 s of a song, the song time at which the orbs
//                      are drawn (the camera's height) against the audio
//                      clock of the same frame: max and mean, in ms;
//   TapJudgementError  taps injected with event times between frames,
//                      rounded down to whole milliseconds as SDL 2 stamps
//                      them: the song time a tap is judged at against the
//                      audio clock at the true moment of the tap, in ms.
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
#include "support/harness.hpp"
#include "platform/net/server/content_server.hpp"
#include "platform/world/transform.hpp"

namespace {
using namespace velora;
using namespace velora::platform;

constexpr int kSong = 1;
const std::filesystem::path kContent = VELORA_BENCH_CONTENT;

struct SongRun {
  SongRun() {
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
};

void EmptyScreenFrame(benchmark::State& state) {
  HarnessDef def;
  def.screens = [](ScreenTable& t) { t.add("Bench", [](Engine&) {}); };
  Harness h(std::move(def));
  h.start("Bench");
  for (auto _ : state) h.engine().step_frame();
}
BENCHMARK(EmptyScreenFrame);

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
BENCHMARK(BeatPlayFrame);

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
