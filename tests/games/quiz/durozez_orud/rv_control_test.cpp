// Durozez Orud through the headless harness: the clip backwards from 9 s,
// the reveal, the verdict, the end on the results panel and the question order.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/durozez_orud/rv_control.hpp"
#include "games/quiz/durozez_orud/rv_song_lib.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using platform::AudioSource;
using platform::Harness;

constexpr double kPositionSlack = 0.02;  // seconds: a couple of frames

// The song number of a clip named "Song/s<N>"; -1 for anything else.
int song_of(std::string_view clip) {
  // Parses the digits after the prefix, so "Song/s12" gives 12. A name without the prefix leaves
  // before any arithmetic on the view.
  constexpr std::string_view kPrefix = "Song/s";
  if (!clip.starts_with(kPrefix)) return -1;
  // from_chars leaves n untouched when no digit follows the prefix, so this -1 is also the answer
  // for a bare "Song/s".
  int n = -1;
  // The end pointer bounds the parse, because a string_view need not be null-terminated.
  std::from_chars(clip.data() + kPrefix.size(), clip.data() + clip.size(), n);
  return n;
}

// Opens game 9 from a content folder and offers its components by object name. The accessors look
// the object up on each call and dereference it unchecked, so they need the GM9 screen to be
// loaded. Tests drive it in a fixed order: tap CallANewRound, then start_round(), answer(),
// reveal() and a tap on _NextBTN for the next round.
struct Screen {
  explicit Screen(std::filesystem::path content = VELORA_TEST_BIN_DIR "/content")
      : h({.screens = app::register_screens, .content = std::move(content)}) {
    // playingGame is static and outlives a test, so each Screen sets it again, and does so before
    // the screen starts.
    MyCommon::playingGame = 9;
    h.start("GM9");
    // One frame runs here, so a test begins with the clock already 1/120 s on.
    h.step();
  }
  RVControl& control() { return *h.find("GM9")->get<RVControl>(); }
  RVSongLib& lib() { return *h.find("GM9")->get<RVSongLib>(); }
  AudioSource& player() { return *h.find("GM9")->get<AudioSource>(); }
  // A name that is not found counts as inactive, and so does an object under a hidden parent.
  bool active(std::string_view name) {
    platform::Object* o = h.find(name);
    return o && o->active_in_hierarchy();
  }
  // From the banner to the frame in which the options open.
  void start_round() {
    // 240 frames are 2 s, well over the 1.2 s banner. Running into the cap raises no failure here;
    // the caller's next assertion shows it.
    for (int frame = 0; frame < 240 && !active("_AnswerContainer"); ++frame) h.step();
  }
  void answer(bool right) {
    const int correct = control().correct_option();
    // The modulo keeps the wrong pick among the four options: with option 3 correct, the wrong
    // pick is (3 + 1) % 4 = 0.
    const int pick = right ? correct : (correct + 1) % 4;
    // ASSERT_TRUE returns from this helper alone. The test that called it runs on, with the
    // failure recorded.
    ASSERT_TRUE(h.tap(composed_key("answer", pick))) << "option " << pick << " can be tapped";
  }
  // The forward clip starts after 1 s and the verdict is there 0.65 s later at the latest, so 1.7
  // s ends with the Next button ready to tap.
  void reveal() { h.step_seconds(1.7); }
  Harness h;
};

TEST(DurozezOrud, ClipPlaysBackwardsFromNineSecondsToTheStart) {
  Screen s;
  ASSERT_TRUE(s.active("_Pregame")) << "the game opens on its pre-game card";
  ASSERT_TRUE(s.h.tap("CallANewRound"));
  EXPECT_EQ(s.h.text("_RoundTxt").value_or(""), "") << "the banner types in from empty";
  s.h.step_seconds(0.7);
  EXPECT_EQ(s.h.text("_RoundTxt").value_or(""), "round 1") << "typed in within 0.6 s";
  EXPECT_FALSE(s.active("_AnswerContainer")) << "no options during the banner";
  // 0.7 + 0.49 = 1.19 s since the tap, one frame or so short of the 1.2 s at which the options
  // open.
  s.h.step_seconds(0.49);
  EXPECT_FALSE(s.active("_AnswerContainer")) << "not before 1.2 s";
  s.start_round();
  ASSERT_TRUE(s.active("_AnswerContainer")) << "options open after 1.2 s";
  // The clock also counts the frame stepped in the constructor before the tap, hence an expected
  // value a little over 1.2 s. The tolerance of one and a half frames is 0.0125 s.
  EXPECT_NEAR(s.h.engine().clock().time(), 1.2 + 2.0 / 120, 1.5 / 120) << "1.2 s after the tap on Play";
  EXPECT_TRUE(s.active("_ICReverse")) << "backwards icon shown";
  EXPECT_FALSE(s.active("_RoundTxt")) << "banner hidden";

  AudioSource& p = s.player();
  EXPECT_TRUE(p.is_playing()) << "the clip plays";
  EXPECT_FLOAT_EQ(p.pitch(), -1.f) << "through negative pitch";
  EXPECT_NEAR(p.position(), 9.0, kPositionSlack) << "from 9 s into the clip";
  double last = p.position();
  // Eight seconds bring the position from 9 down to about 1, so the clip is still playing at each
  // check in the loop.
  for (int second = 1; second <= 8; ++second) {
    s.h.step_seconds(1.0);
    EXPECT_LT(p.position(), last) << "the position runs down";
    EXPECT_NEAR(p.position(), 9.0 - second, kPositionSlack) << "one second of clip per second";
    last = p.position();
  }
  // About 1 s of clip is left, so 1.1 s runs past its start and shows that the position stops at 0
  // and does not go negative.
  s.h.step_seconds(1.1);
  EXPECT_FALSE(p.is_playing()) << "backward play ends at the start of the clip";
  EXPECT_DOUBLE_EQ(p.position(), 0.0) << "and rests at 0";
}

TEST(DurozezOrud, PickSlidesIntoTheBoxThenTheClipPlaysForwardsAndTheVerdictComes) {
  // Each verdict needs a fresh Screen, because a pick uses up the round.
  for (const bool right : {true, false}) {
    Screen s;
    s.h.tap("CallANewRound");
    s.start_round();
    const int correct = s.control().correct_option();
    const int pick = right ? correct : (correct + 1) % 4;
    // The title is read before the tap, since the tap hides the options and the box must show this
    // same text.
    const std::string title = s.h.text(composed_key("sNames", pick)).value_or("?");
    ASSERT_TRUE(s.h.tap(composed_key("answer", pick)));
    EXPECT_FALSE(s.player().is_playing()) << "the pick stops the backward clip";
    EXPECT_TRUE(s.active("_ChosenOBJ")) << "the chosen box shows";
    EXPECT_FALSE(s.active("_AnswerContainer")) << "options hidden: no second pick";
    EXPECT_EQ(s.h.text("_PickedName"), title) << "with the picked title";
    // The fallback "x" makes a missing text fail here; an empty fallback would let it pass as an
    // empty verdict.
    EXPECT_EQ(s.h.text("_ChosenTxt").value_or("x"), "") << "and no verdict yet";

    s.h.step_seconds(1.0);
    const auto* box = s.h.find("_ChosenOBJ")->get<platform::RectTransform>();
    EXPECT_FLOAT_EQ(box->anchored_position.y, -RVControl::kChosenOffset) << "the box slid to its place";
    // Six more frames get past the 1 s mark whichever frame the clip starts on, and still leave
    // its position under 0.1 s.
    s.h.step_seconds(0.05);
    EXPECT_TRUE(s.player().is_playing()) << "the clip plays again after 1 s";
    EXPECT_FLOAT_EQ(s.player().pitch(), 1.f) << "forwards";
    EXPECT_LT(s.player().position(), 0.1) << "from the start";
    EXPECT_TRUE(s.active("_ICNormal")) << "forward icon shown";
    EXPECT_FALSE(s.active("_NextBTN")) << "no Next before the verdict";

    // This makes 1.65 s since the pick, which is past the point where the verdict appears.
    s.h.step_seconds(0.6);
    EXPECT_EQ(s.h.text("_ChosenTxt"), right ? "correct" : "wrong") << "the verdict";
    EXPECT_TRUE(s.active("_NextBTN")) << "with Next";
    EXPECT_TRUE(s.player().is_playing()) << "the forward clip keeps playing";
  }
}

TEST(DurozezOrud, FirstWrongAnswerEndsTheGameWithTheRightAnswersAsScore) {
  struct Case {
    int rights;
    const char* shown;
  };
  // Zero has its own wording on the results panel, so both the empty score and a counted one are
  // played.
  for (const Case c : {Case{0, "NO SCORE"}, Case{3, "score: 3"}}) {
    Screen s;
    s.h.tap("CallANewRound");
    // The rights are played out in full, then one more question is answered wrongly: with rights =
    // 3 the game ends in round 4.
    for (int round = 1; round <= c.rights; ++round) {
      s.start_round();
      s.answer(true);
      s.reveal();
      ASSERT_TRUE(s.h.tap("_NextBTN"));
      EXPECT_EQ(s.control().current_round(), round + 1) << "a right answer leads to the next round";
    }
    s.start_round();
    s.answer(false);
    s.reveal();
    ASSERT_TRUE(s.h.tap("_NextBTN"));
    EXPECT_FALSE(s.active("_PlayUI")) << "the play area goes at once";
    EXPECT_FALSE(s.active("_Over")) << "the results wait 0.5 s";
    // Half a second of waiting plus six frames to spare.
    s.h.step_seconds(0.55);
    ASSERT_TRUE(s.active("_Over")) << "the game ends on the results panel";
    EXPECT_EQ(s.h.text("cScore"), c.shown) << c.rights << " right answers";
    EXPECT_FALSE(s.player().is_playing()) << "silence on the results panel";
  }
}

TEST(DurozezOrud, EverySongOnceBeforeTheOrderRepeatsAndTheRightAnswerNeverFirst) {
  Screen s;
  s.h.tap("CallANewRound");
  std::vector<std::string> asked;
  // One question more than the 44 songs, so that the last one shows where the order starts again.
  for (int question = 0; question < 45; ++question) {
    s.start_round();
    // The clip's name identifies the song, and it is read while the question is open, before the
    // answer changes what plays.
    const std::string clip(s.h.resources().name_of(s.player().clip()));
    asked.push_back(clip);
    const int correct = s.control().correct_option();
    EXPECT_NE(correct, 0) << "question " << question << ": the right answer is never option 0";
    const int song = song_of(clip);
    ASSERT_GE(song, 0) << clip << " is a packaged song";
    EXPECT_EQ(s.h.text(composed_key("sNames", correct)), std::string(MyCommon::SongList[static_cast<size_t>(song)]))
        << "the right option names the clip's song";
    // A wrong pick would end the game, so the run of 45 questions depends on answering each one
    // right.
    s.answer(true);
    s.reveal();
    ASSERT_TRUE(s.h.tap("_NextBTN"));
  }
  const std::set<std::string> first_44(asked.begin(), asked.begin() + 44);
  EXPECT_EQ(first_44.size(), 44u) << "no song twice among the first 44";
  EXPECT_EQ(asked[44], asked[0]) << "question 45 is question 1 again";
}

TEST(DurozezOrud, TapsBeforeTheQuestionAndWhilePausedAreIgnored) {
  Screen s;
  s.h.tap("CallANewRound");
  s.h.step_seconds(0.5);
  EXPECT_FALSE(s.h.tap("answer1")) << "no option to tap during the banner";
  // Calling userAnswer directly goes round the button, which cannot be tapped yet, and so tests
  // the control's own check of the round's state.
  s.control().userAnswer(1);
  EXPECT_FALSE(s.active("_ChosenOBJ")) << "a pick before the question is ignored";

  // 0.5 + 0.75 = 1.25 s, just after the banner's 1.2 s, so the question is open and the clip has
  // barely left 9 s.
  s.h.step_seconds(0.75);
  const double before = s.player().position();
  ASSERT_TRUE(s.h.tap("clickPause"));
  EXPECT_FALSE(s.player().is_playing()) << "pause stops the clip where it is";
  EXPECT_TRUE(s.active("_PauseScreen")) << "the pause screen shows";
  s.control().userAnswer(1);
  EXPECT_FALSE(s.active("_ChosenOBJ")) << "no pick while paused";
  s.h.step_seconds(1.0);
  // A full second passes while paused; a clip still running would be about 1 s lower by now.
  EXPECT_NEAR(s.player().position(), before, kPositionSlack) << "the clip stays where it paused";
  ASSERT_TRUE(s.h.tap("clickResume"));
  s.h.step_seconds(0.5);
  EXPECT_TRUE(s.player().is_playing()) << "resume plays on";
  EXPECT_LT(s.player().position(), before) << "still backwards";
}

TEST(DurozezOrud, PauseHoldsTheRoundAndTheRevealWhereTheyAre) {
  Screen s;
  ASSERT_TRUE(s.h.tap("CallANewRound"));
  s.h.step_seconds(0.3);
  ASSERT_TRUE(s.h.tap("clickPause")) << "paused during the round banner";
  // The 3 s pause is longer than the whole banner, so a timer that ran on behind the pause card
  // would open the question here.
  s.h.step_seconds(3);
  EXPECT_FALSE(s.player().is_playing()) << "no backward clip behind the pause card";
  EXPECT_FALSE(s.active("_ICReverse")) << "the question waits";
  ASSERT_TRUE(s.h.tap("clickResume"));
  s.control().userAnswer(1);
  EXPECT_FALSE(s.active("_ChosenOBJ")) << "resuming during the banner opens no pick";
  // 0.3 + 0.6 = 0.9 s of banner time, since the 3 s of pause do not count. The question is still
  // 0.3 s away.
  s.h.step_seconds(0.6);
  EXPECT_FALSE(s.player().is_playing()) << "the banner runs out its own 1.2 s first";
  s.start_round();
  ASSERT_TRUE(s.player().is_playing()) << "then the question comes";

  s.answer(true);
  s.h.step_seconds(0.2);
  ASSERT_TRUE(s.h.tap("clickPause")) << "paused during the reveal";
  s.h.step_seconds(3);
  EXPECT_FALSE(s.player().is_playing()) << "the forward clip waits for the player";
  EXPECT_FALSE(s.active("_NextBTN")) << "and so does the verdict";
  ASSERT_TRUE(s.h.tap("clickResume"));
  // 0.2 s before the pause and 1.6 s after it give 1.8 s of reveal, enough for the forward clip
  // and the verdict.
  s.h.step_seconds(1.6);
  EXPECT_TRUE(s.active("_NextBTN")) << "the reveal goes on where it stopped";
}

// A 16-bit mono WAV of silence.
void write_silence(const std::filesystem::path& file, double seconds) {
  constexpr uint32_t kRate = 8000;
  // For 4 s this gives 32000 frames, and at two bytes a sample 64000 bytes of data.
  const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
  const uint32_t data = frames * 2;
  std::ofstream out(file, std::ios::binary);
  // Both helpers write a number's bytes in the host's order, which fits WAV's little-endian fields
  // on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the fmt chunk and 8
  // of the data header make 36, plus the samples.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  // The fmt chunk's body is 16 bytes, followed by the format (1 is PCM) and the channel count, and
  // the fields must stay in this order.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  // Bytes per second: 8000 samples of 2 bytes each. The block size and bits per sample that follow
  // must agree with it.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  const std::vector<char> zeros(data, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

TEST(DurozezOrud, ShortClipPlaysBackwardsFromItsEndAndAMissingClipLeavesTheRoundSilent) {
  const std::filesystem::path content = std::filesystem::path(::testing::TempDir()) / "rv_short_clips";
  std::filesystem::create_directories(content / "Song");
  write_silence(content / "Song" / "s0.wav", 4.0);  // songs other than 0 are missing

  Screen s(content);
  // Fixes the order before the first round: song 0, which has a file, then song 1, which has none.
  // Two entries are enough because the test asks two questions.
  s.lib().rdArray = {0, 1};
  s.h.tap("CallANewRound");
  s.start_round();
  EXPECT_TRUE(s.player().is_playing()) << "a 4 s clip still plays backwards";
  EXPECT_NEAR(s.player().position(), 4.0, kPositionSlack) << "from its end";
  s.answer(true);
  s.reveal();
  ASSERT_TRUE(s.h.tap("_NextBTN"));

  s.start_round();
  // The first round did play its clip, so silence here also shows that the earlier clip is not
  // left running.
  EXPECT_FALSE(s.player().is_playing()) << "no clip, no sound";
  EXPECT_TRUE(s.active("_AnswerContainer")) << "but the round goes on";
  s.answer(true);
  s.reveal();
  EXPECT_EQ(s.h.text("_ChosenTxt"), "correct") << "and can be won";
}

}  // namespace
}  // namespace velora
