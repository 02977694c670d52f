/*
 * Checks the advert provider by itself: loading, the overlays it puts up, their close buttons and
 * the notice a finished video sends. Each test takes the provider from a harness engine, steps
 * past the load time, shows an advert and then reads or taps the overlay by its object names.
 * Showing an advert uses it up, so a test that wants another has to wait for a new load.
 */
#include "ads/ads_provider.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using platform::Harness;
using platform::HarnessDef;
using platform::Image;
using platform::Object;

// False both for an object that does not exist and for one that is inactive. Where an overlay must
// be gone, not just hidden, the tests compare find with nullptr instead.
bool shown(Harness& h, const char* name) {
  Object* o = h.find(name);
  return o && o->active_in_hierarchy();
}

TEST(AdsProvider, AnInterstitialLoadsShowsAndClosesAfterItsDelay) {
  Harness h;
  auto& ads = h.engine().system<AdsProvider>();
  EXPECT_FALSE(ads.interstitial_ready()) << "an advert takes a moment to load";
  EXPECT_FALSE(ads.show_interstitial()) << "nothing shows before it is ready";
  h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
  ASSERT_TRUE(ads.interstitial_ready());
  ASSERT_TRUE(ads.show_interstitial());
  h.step();
  EXPECT_TRUE(shown(h, "Interstitial"));
  EXPECT_FALSE(ads.interstitial_ready()) << "not ready while one shows";
  EXPECT_FALSE(h.tap("Interstitial/Close")) << "no close button before the delay";
  h.step_seconds(AdsProvider::kCloseDelay);
  ASSERT_TRUE(h.tap("Interstitial/Close")) << "the close button appears after the delay";
  h.step();
  EXPECT_EQ(h.find("Interstitial"), nullptr) << "closing removes the overlay";
  EXPECT_FALSE(ads.interstitial_ready()) << "the next one loads first";
  h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
  EXPECT_TRUE(ads.interstitial_ready());
}

TEST(AdsProvider, HouseAdvertsTakeTurnsWithTheirOwnPictureAndCopy) {
  // Three lines go in and two adverts come out: the first line ends in \r\n, the second has no
  // tabs and is dropped, the third ends in a plain \n.
  const std::vector<HouseAd> parsed = parse_house_ads("a/p0\tFirst\tone\r\nbroken line\nb/p1\tSecond\ttwo\n");
  ASSERT_EQ(parsed.size(), 2u) << "a line without both tabs is no advert";
  EXPECT_EQ(parsed[0].picture, "a/p0");
  EXPECT_EQ(parsed[0].message, "one") << "without the line's carriage return";
  EXPECT_EQ(parsed[1].title, "Second");

  Harness h({.content = VELORA_TEST_BIN_DIR "/content"});
  auto& ads = h.engine().system<AdsProvider>();
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
    // The middle advert is a rewarded video so that the test covers one rotation shared by both
    // kinds. If each kind kept its own turn from the start of the list, the video would repeat the
    // first interstitial's title.
    ASSERT_TRUE(i == 1 ? ads.show_rewarded() : ads.show_interstitial()) << "advert " << i;
    h.step();
    // A missing title becomes an empty string; two of those are equal and fail the comparisons
    // after the loop.
    titles.push_back(h.text("Title").value_or(""));
    const Object* art = h.find("Art");
    EXPECT_TRUE(art && art->get<Image>()->sprite) << "advert " << i << " shows its picture";
    // One wait serves both kinds: it takes the video to its end, and by then the interstitial must
    // offer its close button too.
    h.step_seconds(AdsProvider::kVideoSeconds + 0.1);
    ASSERT_TRUE(h.tap("Close")) << "advert " << i << " closes";
    h.step();
  }
  EXPECT_NE(titles[0], titles[1]) << "the next advert has its own copy";
  EXPECT_NE(titles[1], titles[2]);
  EXPECT_NE(titles[0], titles[2]);
}

TEST(AdsProvider, ARewardedVideoCompletesOnceAtTheEndOfItsCountdown) {
  // A video that rewards nobody says so: it neither promises nor thanks.
  const struct {
    AdsProvider::Reward reward;
    const char* badge;
    const char* at_start;
    const char* later;
    const char* at_end;
  } cases[] = {
      {AdsProvider::Reward::Promised, "Rewarded video", "Reward in 5", "Reward in 2", "Thanks for watching!"},
      {AdsProvider::Reward::None, "Video", "Ends in 5", "Ends in 2", "The video is over"},
  };
  // A fresh harness for each case starts the load, the countdown and the count of notices again
  // from nothing.
  for (const auto& c : cases) {
    Harness h;
    auto& ads = h.engine().system<AdsProvider>();
    int completed = 0;
    ads.on_rewarded_completed([&](const std::string& network, const std::string& placement) {
      ++completed;
      EXPECT_FALSE(network.empty());
      EXPECT_FALSE(placement.empty());
    });
    h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
    ASSERT_TRUE(ads.rewarded_ready());
    ASSERT_TRUE(ads.show_rewarded(c.reward));
    // The expected texts fit a five-second video whose remaining time is rounded up: at 0.5 s, 4.5
    // s are left and it reads 5; at 3.5 s, 1.5 s are left and it reads 2; 5.5 s is past the end.
    h.step_seconds(0.5);
    EXPECT_EQ(h.text("RewardedVideo/Badge").value_or(""), c.badge);
    EXPECT_EQ(h.text("RewardedVideo/Countdown").value_or(""), c.at_start);
    h.step_seconds(3);
    EXPECT_EQ(h.text("RewardedVideo/Countdown").value_or(""), c.later);
    EXPECT_EQ(completed, 0) << "no notice before the end";
    h.step_seconds(2);
    EXPECT_EQ(completed, 1) << "the notice comes at the end";
    EXPECT_EQ(h.text("RewardedVideo/Countdown").value_or(""), c.at_end);
    h.step_seconds(3);
    EXPECT_EQ(completed, 1) << "and only once";
    ASSERT_TRUE(h.tap("RewardedVideo/Close"));
    h.step();
    EXPECT_EQ(h.find("RewardedVideo"), nullptr);
  }
}

TEST(AdsProvider, AVideoClosedEarlyRewardsNothing) {
  Harness h;
  auto& ads = h.engine().system<AdsProvider>();
  int completed = 0;
  const int token = ads.on_rewarded_completed([&](auto&, auto&) { ++completed; });
  h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
  ASSERT_TRUE(ads.show_rewarded());
  h.step_seconds(2);
  ASSERT_TRUE(h.tap("RewardedVideo/Close"));
  // Waiting a full video length after the close would let a countdown that kept running unseen
  // reach its end and be caught.
  h.step_seconds(AdsProvider::kVideoSeconds);
  EXPECT_EQ(completed, 0) << "a skipped video gives no notice";
  ads.unsubscribe(token);
  h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
  ASSERT_TRUE(ads.show_rewarded());
  // This video does run to its end, so the count stays at 0 because of the unsubscribe and not
  // because the video was cut short.
  h.step_seconds(AdsProvider::kVideoSeconds + 0.1);
  EXPECT_EQ(completed, 0) << "an unsubscribed handler hears nothing";
}

TEST(AdsProvider, TheSettingTurnsEveryAdvertOff) {
  HarnessDef def;
  def.settings.ads_enabled = false;
  // The setting has to be in def before this line, because the harness takes def over by move.
  Harness h(std::move(def));
  auto& ads = h.engine().system<AdsProvider>();
  h.step_seconds(10);
  EXPECT_FALSE(ads.interstitial_ready());
  EXPECT_FALSE(ads.rewarded_ready());
  EXPECT_FALSE(ads.show_interstitial());
  EXPECT_FALSE(ads.show_rewarded());
  EXPECT_EQ(h.find("Interstitial"), nullptr);
}

}  // namespace
}  // namespace velora
