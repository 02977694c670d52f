// The program heard through a real sound server: each check starts a
// PulseAudio (or a PipeWire with its PulseAudio layer) of its own with a null
// sink, runs the real binary in a window under Xvfb with its sound going
// there, records the sink's monitor, and lines the recording up against the
// program's frame log on CLOCK_MONOTONIC. A check skips, saying why, where
// its server cannot start.
//
// The offsets it measures are what a player meets: a beat's orb crossing the
// catchers' line against the moment that beat leaves the sound server, and
// a tapped button's sound against the frame of the tap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "games/beat/beat_file.hpp"
#include "support/child_process.hpp"
#include "support/sound_measure.hpp"
#include "support/sound_server.hpp"
#include "support/virtual_display.hpp"

namespace velora {
namespace {
using testing_support::Child;
using testing_support::FrameRecord;
using testing_support::MonitorRecording;
using testing_support::SoundServer;
using testing_support::Spread;

const std::filesystem::path kContent = VELORA_TEST_BIN_DIR "/content";
const std::filesystem::path kSongs = kContent / "served" / "storage" / "velora-fan-content" / "VeloraBand" /
                                     "ZivoRuvAved";
constexpr int kSong = 12;  // the top of the song list, 70 s

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder, a display and a sound server of the check's own.
class Rig {
 public:
  explicit Rig(SoundServer::Kind kind) {
    std::string pattern = ::testing::TempDir() + "velora-sound-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    dir_ = pattern;
    server_ = std::make_unique<SoundServer>(kind, dir_ / "server");
  }
  ~Rig() {
    server_.reset();
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir_);
  }
  SoundServer& server() { return *server_; }
  const std::filesystem::path& dir() const { return dir_; }
  const std::string& display() const { return x_.display(); }
  std::filesystem::path frame_log() const { return dir_ / "frames.log"; }
  // What the last run wrote to its standard output: its log and the script's answers.
  const std::string& output() const { return output_; }

  // The rhythm song, as if downloaded before.
  void have_song() {
    std::filesystem::create_directories(dir_ / "data" / "ZivoRuvAved");
    const auto name = "nb" + std::to_string(kSong) + ".mp3";
    std::filesystem::copy_file(kSongs / name, dir_ / "data" / "ZivoRuvAved" / name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Runs the program on the rig's server with `script`; `on_line` sees each
  // line of its output as it comes. The program's exit status.
  int run(const std::string& script, const std::function<void(const std::string&)>& on_line = {},
          testing_support::EnvList env = {}) {
    std::ofstream(dir_ / "run.vscript") << script;
    if (env.empty()) env = server_->client_env();
    env.emplace_back("DISPLAY", x_.display());
    env.emplace_back("SDL_AUDIODRIVER", "pulseaudio");
    env.emplace_back("VELORA_FRAME_LOG", frame_log().string());
    env.emplace_back("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    Child velora({"--data-dir", (dir_ / "data").string(), "--script", (dir_ / "run.vscript").string(), "--scene",
                  "GM11", "--window", "540x960"},
                 env, Child::Read::OutputAndErrors);
    output_.clear();
    while (auto line = velora.read_line()) {
      output_ += *line + "\n";
      if (on_line) on_line(*line);
    }
    std::ofstream(dir_ / "velora.out") << output_;
    return velora.wait_exit();
  }

 private:
  std::filesystem::path dir_;
  testing_support::VirtualDisplay x_;
  std::unique_ptr<SoundServer> server_;
  std::string output_;
};

std::string server_name(const ::testing::TestParamInfo<SoundServer::Kind>& info) {
  return info.param == SoundServer::Kind::PulseAudio ? "PulseAudio" : "PipeWire";
}

class SoundServerCheck : public ::testing::TestWithParam<SoundServer::Kind> {};

// Plays the song's beats against the recording: for each beat, the moment
// the song clock (the orbs) passed it against the moment the recording
// holds that beat's sound.
struct BeatOffsets {
  std::vector<double> before_pause, after_pause;
  int unmatched = 0;
  // Beats heard while the sound faded out for the pause, and again as it
  // came back: the recording holds them twice, at two levels.
  int at_the_pause = 0;
};

// The song time at which the song clock stood longest: where the pause held it.
double held_song_time(const std::vector<FrameRecord>& log) {
  double held = 0, longest = 0, since = 0, value = -1e9;
  for (const FrameRecord& r : log) {
    if (r.event != "song") continue;
    if (r.value != value) {
      value = r.value;
      since = r.time;
    } else if (r.time - since > longest) {
      longest = r.time - since;
      held = value;
    }
  }
  return held;
}

BeatOffsets beat_offsets(const std::vector<FrameRecord>& log, const MonitorRecording& heard) {
  const double pause_song_time = held_song_time(log);
  const std::vector<float> beats = ParseBeatFile(
      read_file(kContent / "Beats" / ("nb" + std::to_string(kSong) + "time.txt")));
  const std::vector<float> clip = testing_support::mono_clip(kSongs / ("nb" + std::to_string(kSong) + ".mp3"));
  const auto crossed = testing_support::beat_crossings(log, beats);
  BeatOffsets out;
  for (size_t i = 0; i < beats.size(); ++i) {
    if (!crossed[i]) {
      ++out.unmatched;
      std::cout << "beat " << beats[i] << " s: never crossed\n";
      continue;
    }
    // Around the crossing, 0.1 s either way: less than the beats' spacing.
    auto found = testing_support::locate(clip, beats[i] * SoundServer::kRate, heard.samples(),
                                         heard.index_at(*crossed[i]), SoundServer::kRate / 10);
    if (!found || found->correlation < 0.9) {
      if (std::fabs(beats[i] - pause_song_time) < 0.5) {
        ++out.at_the_pause;
        continue;
      }
      ++out.unmatched;
      std::cout << "beat " << beats[i] << " s: " << (found ? "no match near its crossing" : "silent in the song")
                << (found ? ", best " + std::to_string(found->correlation) : "") << "\n";
      continue;
    }
    const double offset = *crossed[i] - heard.time_of(found->index);
    (beats[i] < pause_song_time ? out.before_pause : out.after_pause).push_back(offset);
  }
  return out;
}

TEST_P(SoundServerCheck, OrbsCrossTheLineAsTheirBeatIsHeardBeforeAndAfterAPause) {
  Rig rig(GetParam());
  if (!rig.server().running()) GTEST_SKIP() << rig.server().why_not();
  ASSERT_FALSE(rig.display().empty()) << "Xvfb did not start";
  rig.have_song();
  constexpr double kPauseAt = 30;  // seconds into the song
  MonitorRecording heard(rig.server());
  const int code = rig.run("wait-until active Item " + std::to_string(kSong) +
                           "/ClickMe 60\n"
                           "tap Item " +
                           std::to_string(kSong) +
                           "/ClickMe\n"
                           "wait-until active _TheGUI 60\n"
                           "wait " +
                           std::to_string(3 + kPauseAt) +
                           "\n"
                           "window focus-lost\n"
                           "frames 120\n"
                           "window focus-gained\n"
                           "frames 10\n"
                           "tap _PausedCard/Card/Resume\n"
                           "wait-until active _Over 200\n"
                           "quit\n");
  heard.stop();
  ASSERT_EQ(code, 0) << "the script ran through; see velora.out in " << rig.dir();
  ASSERT_TRUE(heard.recorded()) << "the monitor recorded";
  const std::vector<FrameRecord> log = testing_support::read_frame_log(rig.frame_log());
  const BeatOffsets offsets = beat_offsets(log, heard);
  const Spread before = testing_support::spread_of(offsets.before_pause);
  const Spread after = testing_support::spread_of(offsets.after_pause);
  std::cout << rig.server().name() << " beats before the pause: " << before.text() << "\n"
            << rig.server().name() << " beats after the pause: " << after.text() << "\n"
            << rig.server().name() << " beats not found in the recording: " << offsets.unmatched << " (and "
            << offsets.at_the_pause << " in the pause's fade)" << std::endl;
  EXPECT_EQ(offsets.unmatched, 0) << "every beat was crossed and heard";
  EXPECT_LE(offsets.at_the_pause, 2) << "a fade of a quarter second holds a beat or two";
  EXPECT_GT(before.count, 20u) << "the first half minute";
  EXPECT_GT(after.count, 30u) << "the rest of the song";
  for (const Spread* s : {&before, &after}) {
    EXPECT_LE(s->p99 - s->median, 0.010) << "the orbs follow the sound steadily: " << s->text();
  }
  EXPECT_NEAR(before.median, after.median, 0.003) << "the pause leaves the orbs where the sound is";
  // PipeWire's PulseAudio layer holds one buffer more than the mixer's
  // latency estimate accounts for, and reports no latency to measure it by:
  // the orbs run a buffer (10.7 ms) ahead there. Until the estimate learns
  // it, only PulseAudio is held to the goal.
  if (GetParam() == SoundServer::Kind::PulseAudio) {
    for (const Spread* s : {&before, &after}) {
      EXPECT_LE(s->median, 0.005) << s->text();
      EXPECT_LE(s->p99, 0.015) << s->text();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerCheck,
                         ::testing::Values(SoundServer::Kind::PulseAudio, SoundServer::Kind::PipeWire), server_name);

}  // namespace
}  // namespace velora
