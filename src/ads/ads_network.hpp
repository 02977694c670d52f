// AdsNetwork: the ads object, on the service object "Adnetworks" that the
// hub creates once a run and that survives every screen change. Screens
// find it by name and ask it for adverts; it keeps no pacing of its own
// (callers ask MyUtils::ShoudShowTheAd first when they want that).
//
// The adverts come from the house-ads provider (ads/ads_provider.hpp):
// this object uses only its readiness queries, its two show calls and its
// completed-video notice, to which it subscribes when it starts.
//
// Rewards: a caller stores its own object in _GetRewardOBJ, then calls
// PlayRewardVideo. When a video completes, that object, if it still exists,
// gets the message "WatchRewardSuccess"; every component of it with a
// handler of that name runs, and none having one is no error. The
// reference is non-owning and is never cleared here, so a later video
// without a new registration rewards the last registered object, if alive.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"

namespace velora {

class AdsNetwork : public platform::Component {
 public:
  // Receiver of the next reward notice; empty once its object is gone.
  platform::Ref<platform::Object> _GetRewardOBJ;
  static constexpr std::string_view _MSGOnSuccesReward = "WatchRewardSuccess";

  // After `del` seconds of game time (0: the next frame), an interstitial
  // when one is ready then; otherwise nothing, and no retry. Each call runs
  // on its own; calls neither queue nor cancel one another.
  void callShowAd(float del);
  bool CheckRewardVideo() const;
  // Shows a rewarded video when one is ready; otherwise nothing at all.
  void PlayRewardVideo();
  // The provider's completed-video notice; both arguments are unused.
  void WatchedVideoRewarded(const std::string& network, const std::string& location);

  // Interstitial requests whose delay has run out, this run (shown or not).
  int interstitials_due() const { return interstitials_due_; }

 protected:
  void start() override;
  void on_destroy() override;

 private:
  platform::Sequence ShowAdAfter(float del);
  int interstitials_due_ = 0;
  int subscription_ = 0;
};

// The template of the ads service object.
platform::Object& make_ads_network(platform::Engine& engine);

}  // namespace velora
