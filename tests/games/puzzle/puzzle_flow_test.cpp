// The level flow of the puzzle screen with photos from the content server:
// the first screen, wrong answers and lives, the reveal and the stored
// progress, the last level, entering with no lives, and the paced adverts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../../support/text_contrast.hpp"
#include "platform/input/input.hpp"
#include "platform/input/navigation.hpp"
#include "platform/time/stored_moment.hpp"
#include "puzzle_run.hpp"

namespace velora {
namespace {
using testing_puzzle::DataFolder;
using testing_puzzle::PuzzleRun;

// Plays the puzzle screen from its first frame to the return to the hub, by taps, keys and
// controller. A test writes lives, progress or flowers to the store before open(), waits for the
// photo, answers, and steps past the reveal to read the store and the panels. Option 0 is never
// the right one, so it serves as the sure wrong answer. This helper finds a second one that is
// still visible afterwards: option 2 when the right one is 1, otherwise option 1.
int wrong_option(PuzzleRun& run) { return run.play().correct_choice() == 1 ? 2 : 1; }

TEST(ENL_Main, FreshInstallStartsAtLevelOneWithFullLivesAndPrices) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  run.open();
  // These two checks have to come before the wait. open() runs a single frame and the photo is
  // still on its way; once the level is ready both panels have swapped, as the end of the test
  // confirms.
  EXPECT_TRUE(run.shown("_Loading")) << "the loading panel shows first";
  EXPECT_FALSE(run.shown("_PlayArea")) << "the play area waits for the photo";
  ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
  EXPECT_EQ(run.text("_LvlText"), "Level 1") << "a fresh install starts at level 1";
  EXPECT_EQ(run.main().myLife, 5) << "with 5 lives";
  EXPECT_EQ(run.text("displayCash0"), "100") << "and 100 flowers";
  EXPECT_EQ(run.text("_PriceRemove"), "15") << "the remove help's price";
  EXPECT_EQ(run.text("_PriceWide"), "20") << "the widening help's price";
  EXPECT_TRUE(run.shown("_PlayArea")) << "the play area shows";
  EXPECT_FALSE(run.shown("_Loading")) << "the loading panel hides";
}

TEST(ENL_Main, ALevelIsReadableWithItsOptionsAndHelps) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  platform::Renderer& renderer = run.h().engine().system<platform::Renderer>();
  // The renderer gets a fixed offscreen size before the screen opens, so the measurements do not
  // depend on a display.
  ASSERT_TRUE(renderer.open_offscreen(testing_support::kContrastWidth, testing_support::kContrastHeight).ok());
  run.open();
  ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
  run.h().step_seconds(1);
  // The number of texts measured must be above zero, or a run that found no text at all would pass
  // as readable.
  EXPECT_GT(testing_support::expect_readable(run.h(), "puzzle_level"), 0u) << "the level's texts were measured";
}

TEST(ENL_Main, AWrongAnswerHidesTheOptionAndCostsALife) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  run.open();
  ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
  ASSERT_TRUE(run.h().tap("_Opts0")) << "option 0, never the right one, can be tapped";
  EXPECT_FALSE(run.shown("_Opts0")) << "the wrong option hides";
  // The default of -1 is no possible count of lives, so a key that was never written fails the
  // check. Starting from 5, the two wrong answers leave 4 and then 3.
  EXPECT_EQ(run.store().get_int("KeyLivesLeft", -1), 4) << "a wrong answer costs a life";
  EXPECT_TRUE(run.play().can_tap()) << "the other options stay tappable";
  const int other = wrong_option(run);
  ASSERT_TRUE(run.h().tap(composed_key("_Opts", other))) << "another wrong option can be tapped";
  EXPECT_EQ(run.store().get_int("KeyLivesLeft", -1), 3) << "each wrong answer costs a life";
  // Here the default is 0 on purpose: a key never written and a stored 0 both mean that nothing
  // was solved.
  EXPECT_EQ(run.store().get_int("EyesNoseLipsProgress", 0), 0) << "no progress";
}

TEST(ENL_Main, TheLastLifeLostBlocksPlayUntilARefill) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  // One life is stored before the screen opens, so a single wrong answer is enough to reach zero.
  run.store().set_int("KeyLivesLeft", 1);
  run.open();
  ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
  ASSERT_TRUE(run.h().tap("_Opts0")) << "a wrong option can be tapped";
  EXPECT_FALSE(run.shown("_PlayArea")) << "no lives: the play area hides";
  EXPECT_TRUE(run.shown("myDialog")) << "the no-life dialog opens";
  ASSERT_TRUE(run.h().tap("ClickSpendToRestore")) << "lives can be bought";
  EXPECT_FALSE(run.shown("myDialog")) << "the dialog closes";
  EXPECT_TRUE(run.shown("_PlayArea")) << "the same level shows again";
  // The refill resumes the question where it stopped. A rebuilt level would bring option 0 back.
  EXPECT_FALSE(run.shown("_Opts0")) << "with its hidden option still hidden";
  // A fresh install has 100 flowers, and 100 − 30 leaves 70.
  EXPECT_EQ(run.store().get_int("CashSave", -1), 70) << "for 30 flowers";
  EXPECT_EQ(run.text("_LvlText"), "Level 1") << "still level 1";
}

TEST(ENL_Main, ARightAnswerRevealsThePhotoAndStoresTheProgressFirst) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  run.open();
  ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
  ASSERT_TRUE(run.h().tap(composed_key("_Opts", run.play().correct_choice()))) << "the right option can be tapped";
  EXPECT_FALSE(run.play().can_tap()) << "taps are blocked during the reveal";
  // The two steps bracket the end of the reveal. After 2.9 s the window has arrived but nothing is
  // stored; 0.2 s later, at 3.1 s, the progress is there.
  run.h().step_seconds(2.9);
  EXPECT_EQ(run.window().anchored_position, (platform::Vec2{0, 0})) << "the window reached the centre";
  EXPECT_EQ(run.window().rotation.z, 0.f) << "upright";
  EXPECT_EQ(run.window().size(), (platform::Vec2{720, 720})) << "the whole photo shows";
  EXPECT_EQ(run.store().get_int("EyesNoseLipsProgress", 0), 0) << "not solved before the reveal ends";
  run.h().step_seconds(0.2);
  EXPECT_EQ(run.store().get_int("EyesNoseLipsProgress", -1), 1) << "solved: the progress is stored";
  // Progress is already stored while level 2 is still loading, so a failed or slow photo cannot
  // cost the player the solved level.
  EXPECT_TRUE(run.shown("_Loading")) << "the next level is loading";
  ASSERT_TRUE(run.wait_level_ready()) << "level 2 loads";
  EXPECT_EQ(run.text("_LvlText"), "Level 2") << "the next level";
  EXPECT_EQ(run.play().photo_object_name(), "pz2.jpg") << "level 2 shows photo 2";
}

TEST(ENL_Main, TheKeysOrAControllerAloneSolveALevel) {
  for (const bool by_keys : {true, false}) {
    SCOPED_TRACE(by_keys ? "keyboard" : "controller");
    // A fresh folder and run for each device keep the first pass's progress out of the second,
    // which must start from level 1 too.
    DataFolder data;
    PuzzleRun run({.data = &data});
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
    auto& input = run.h().engine().system<platform::Input>();
    const int right = run.play().correct_choice();
    if (by_keys) {
      // 1 for the first option, 2 for the second, …
      input.push_key(platform::digit_key(1 + right));
      // Press and release are queued together and handled by the one step that follows.
      input.push_key_up(platform::digit_key(1 + right));
      run.h().step();
    } else {
      // The d-pad walks the ring to the right option, and A presses it.
      auto& nav = run.h().engine().system<platform::Navigation>();
      const std::string wanted = composed_key("_Opts", right);
      // Focus may be null at first, so it is tested before its name is read. The limit of 20
      // presses ends the walk if the option cannot be reached, instead of looping forever.
      for (int i = 0; i < 20 && !(nav.focused() && nav.focused()->object().name() == wanted); ++i) {
        input.push_pad({0, platform::PadButton::Down, 0});
        run.h().step();
      }
      input.push_pad({0, platform::PadButton::A, 0});
      run.h().step();
    }
    // A wrong answer with lives left keeps the options tappable, so blocked taps tell the right
    // option from the others.
    EXPECT_FALSE(run.play().can_tap()) << "the right option was taken: the reveal runs";
    run.h().step_seconds(3.2);
    EXPECT_EQ(run.store().get_int("EyesNoseLipsProgress", -1), 1) << "solved: the progress is stored";
  }
}

TEST(ENL_Main, AllLevelsSolvedReplaysTheLastAndGoesHome) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  // The level shown is normally the progress plus one, as 0 gives Level 1. With 63 solved it stays
  // at 63, and solving it again must not store 64.
  run.store().set_int("EyesNoseLipsProgress", 63);
  run.open();
  ASSERT_TRUE(run.wait_level_ready()) << "the last level loads";
  EXPECT_EQ(run.text("_LvlText"), "Level 63") << "a player who solved everything replays level 63";
  ASSERT_TRUE(run.h().tap(composed_key("_Opts", run.play().correct_choice()))) << "the right option can be tapped";
  run.h().step_seconds(3.2);
  EXPECT_EQ(run.store().get_int("EyesNoseLipsProgress", -1), 63) << "63 again";
  EXPECT_EQ(run.h().engine().screen_name(), "Home") << "and back to the hub";
}

TEST(ENL_Main, EnteringWithNoLivesWaitsForALife) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  run.store().set_int("KeyLivesLeft", 0);
  // The last life is dated 88 s back on the engine's own wall clock. The 2.5 s stepped below bring
  // that to about 90.5 s, so the next life has to fall due in between.
  run.store().set_string("KeyLastTimeLostLife",
                         platform::encode_moment(run.h().engine().wall().now() - std::chrono::seconds(88)));
  run.open();
  EXPECT_TRUE(run.shown("myDialog")) << "the no-life dialog instead of the level";
  EXPECT_FALSE(run.shown("_Loading")) << "no loading panel";
  EXPECT_FALSE(run.play().can_tap()) << "nothing loads";
  run.h().step_seconds(2.5);
  EXPECT_FALSE(run.shown("myDialog")) << "a life came back: the dialog closes";
  ASSERT_TRUE(run.wait_level_ready()) << "and the level loads";
  EXPECT_EQ(run.text("_LvlText"), "Level 1") << "the stored level";
}

TEST(ENL_Main, EveryThirdPacedCallAsksForAnInterstitial) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  // The advert object is kept across screens and therefore survives the opening of the puzzle
  // screen that follows.
  AdsNetwork& ads = run.add_ads();
  run.store().set_int("CashSave", 1000);
  run.store().set_int("KeyLivesLeft", 1);
  run.open();
  ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads";
  // Call 1: a wrong answer that takes the last life.
  ASSERT_TRUE(run.h().tap("_Opts0")) << "a wrong option can be tapped";
  run.h().step();
  EXPECT_EQ(ads.interstitials_due(), 0) << "no advert on the first paced call";
  // Call 2: the level solved.
  run.main().lManager->ClickSpendToRestore();
  ASSERT_TRUE(run.h().tap(composed_key("_Opts", run.play().correct_choice()))) << "the right option can be tapped";
  run.h().step_seconds(3.1);
  // Lost last lives and solved levels feed one shared count. Checking after each of the three
  // calls shows that the request comes on the third and not earlier.
  EXPECT_EQ(ads.interstitials_due(), 0) << "no advert on the second paced call";
  ASSERT_TRUE(run.wait_level_ready()) << "level 2 loads";
  // Call 3: again a wrong answer that takes the last life.
  run.main().lManager->LivesToChange(-4);
  // This answer takes the last life because the refill restored 5 and the change of −4 left 1.
  ASSERT_TRUE(run.h().tap("_Opts0")) << "a wrong option can be tapped";
  run.h().step(2);
  EXPECT_EQ(ads.interstitials_due(), 1) << "the third paced call asks for an interstitial at once";
}

}  // namespace
}  // namespace velora
