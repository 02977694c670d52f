/*
 * Drives the game's adverts object in a stepped engine and checks when an interstitial appears and
 * who is paid for a watched video. AdsRun builds the object and steps once so that it is
 * subscribed; each test then asks for adverts, moves time on and looks for the overlays by name.
 * Rewards are counted by RewardCounter components on the object that _GetRewardOBJ refers to.
 */
#include "ads/ads_network.hpp"

#include <gtest/gtest.h>

#include "ads/ads_provider.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// Counts the reward notices its object receives.
class RewardCounter : public platform::Component {
 public:
  RewardCounter() {
    on("WatchRewardSuccess", [this] { ++rewards; });
  }
  int rewards = 0;
};

struct AdsRun {
  platform::Harness h;
  AdsNetwork* ads = nullptr;
  AdsRun() {
    platform::Object& o = make_ads_network(h.engine());
    h.engine().keep_across_screens(o);
    ads = o.get<AdsNetwork>();
    h.step();  // starts: subscribes
  }
  AdsProvider& provider() { return h.engine().system<AdsProvider>(); }
  bool interstitial_shown() { return h.find("Interstitial") != nullptr; }
  // The extra 0.05 s puts the end of the wait clearly past the load time, so readiness does not
  // hang on the last frame.
  void wait_until_loaded() { h.step_seconds(AdsProvider::kLoadSeconds + 0.05); }
  // Watches a rewarded video to its end and closes it.
  void watch_video() {
    ads->PlayRewardVideo();
    h.step_seconds(AdsProvider::kVideoSeconds + 0.1);
    h.tap("RewardedVideo/Close");
    h.step();
  }
};

TEST(AdsNetwork, AnInterstitialWithNoneReadyIsNeverShown) {
  AdsRun r;
  r.ads->callShowAd(0.2f);
  r.h.step_seconds(0.3);
  EXPECT_EQ(r.ads->interstitials_due(), 1);
  EXPECT_FALSE(r.interstitial_shown()) << "none was ready at its moment";
  r.h.step_seconds(5);
  EXPECT_FALSE(r.interstitial_shown()) << "and nothing is retried later";
}

TEST(AdsNetwork, EachCallShowsWhenOneIsReadyAtItsMoment) {
  AdsRun r;
  r.wait_until_loaded();
  r.ads->callShowAd(0);
  r.ads->callShowAd(6);
  r.h.step();
  EXPECT_TRUE(r.interstitial_shown()) << "a delay of 0 shows on the next frame";
  r.h.step_seconds(AdsProvider::kCloseDelay + 0.1);
  ASSERT_TRUE(r.h.tap("Interstitial/Close"));
  r.h.step();
  EXPECT_FALSE(r.interstitial_shown());
  // The second call falls due 6 s after it was made. The waits since then add up to kCloseDelay +
  // 4.1 s and a few frames, so a shorter close delay needs a longer wait here.
  r.h.step_seconds(4);
  EXPECT_TRUE(r.interstitial_shown()) << "the second call shows its own";
  EXPECT_EQ(r.ads->interstitials_due(), 2);
}

TEST(AdsNetwork, TheDelayRunsOnGameTime) {
  AdsRun r;
  r.wait_until_loaded();
  // The advert is already loaded when the clock stops, so only the frozen delay can be what keeps
  // it off the screen.
  r.h.engine().clock().set_time_scale(0);
  r.ads->callShowAd(0.2f);
  r.h.step_seconds(2);
  EXPECT_FALSE(r.interstitial_shown()) << "a stopped game clock holds the advert";
  r.h.engine().clock().set_time_scale(1);
  r.h.step_seconds(0.3);
  EXPECT_TRUE(r.interstitial_shown());
}

TEST(AdsNetwork, AWatchedVideoRewardsTheRegisteredObject) {
  AdsRun r;
  platform::Object& screen_part = r.h.engine().create("FlowerManager");
  auto& first = screen_part.add<RewardCounter>();
  auto& second = screen_part.add<RewardCounter>();
  r.h.step();
  r.wait_until_loaded();
  EXPECT_TRUE(r.ads->CheckRewardVideo());
  r.ads->_GetRewardOBJ = &screen_part;
  r.watch_video();
  EXPECT_EQ(first.rewards, 1) << "every component with the handler runs";
  EXPECT_EQ(second.rewards, 1);

  // The first video used up the loaded advert, so another has to load. _GetRewardOBJ is
  // deliberately not set again.
  r.wait_until_loaded();
  r.watch_video();
  EXPECT_EQ(first.rewards, 2) << "an unregistered video rewards the last receiver, still alive";
}

TEST(AdsNetwork, AReceiverGoneOrDeafGetsNothing) {
  AdsRun r;
  platform::Object& gone = r.h.engine().create("LivesPanel");
  gone.add<RewardCounter>();
  r.ads->_GetRewardOBJ = &gone;
  // The reference is set while the object lives, so the test covers a receiver that disappears
  // after it was registered.
  r.h.engine().destroy(&gone);
  r.h.step();
  r.wait_until_loaded();
  r.watch_video();  // must not reach a destroyed object, nor crash
  EXPECT_FALSE(r.ads->_GetRewardOBJ) << "the reference reads empty";

  platform::Object& deaf = r.h.engine().create("NoHandler");
  r.ads->_GetRewardOBJ = &deaf;
  r.wait_until_loaded();
  r.watch_video();  // no component has the handler: no error
  SUCCEED();
}

TEST(AdsNetwork, NoVideoReadyDoesNothingThenOrLater) {
  AdsRun r;
  platform::Object& part = r.h.engine().create("FlowerManager");
  auto& counter = part.add<RewardCounter>();
  r.ads->_GetRewardOBJ = &part;
  EXPECT_FALSE(r.ads->CheckRewardVideo()) << "still loading";
  r.ads->PlayRewardVideo();
  r.h.step();
  EXPECT_EQ(r.h.find("RewardedVideo"), nullptr);
  // The wait outlasts a whole video, so a reward arriving at its usual time would be counted.
  r.h.step_seconds(AdsProvider::kVideoSeconds + 2);
  EXPECT_EQ(counter.rewards, 0);
}

TEST(AdsNetwork, ADestroyedAdsObjectHearsNoMoreNotices) {
  AdsRun r;
  platform::Object& part = r.h.engine().create("FlowerManager");
  auto& counter = part.add<RewardCounter>();
  r.ads->_GetRewardOBJ = &part;
  r.wait_until_loaded();
  r.ads->PlayRewardVideo();
  // The video is already playing and part stays alive, so a count of 0 can only come from the lost
  // listener, not from a missing receiver. r.ads must not be used after this.
  r.h.engine().destroy(&r.ads->object());
  r.h.step_seconds(AdsProvider::kVideoSeconds + 0.1);
  EXPECT_EQ(counter.rewards, 0) << "the subscription ended with the object";
}

}  // namespace
}  // namespace velora
