// AdsNetwork: the ads object, on the service object "Adnetworks" that the
// hub creates once a run. Screens find it by name and ask it for adverts.
//
// For now it keeps only the timing of its calls: callShowAd waits its delay
// on game time and then finds no advert ready, because the house-ads
// provider has not landed yet. Nothing is ever shown and nothing is rewarded.
#pragma once

#include <string_view>

#include "platform/engine/engine.hpp"

namespace velora {

class AdsNetwork : public platform::Component {
 public:
  // Receiver of the next reward notice; empty once its object is gone.
  platform::Ref<platform::Object> _GetRewardOBJ;
  static constexpr std::string_view _MSGOnSuccesReward = "WatchRewardSuccess";

  // After `del` seconds of game time (0: the next frame), an interstitial
  // when one is ready. Each call runs on its own.
  void callShowAd(float del);
  bool CheckRewardVideo() const { return false; }
  void PlayRewardVideo() {}

  // Interstitial requests whose delay has run out, this run.
  int interstitials_due() const { return interstitials_due_; }

 private:
  platform::Sequence ShowAdAfter(float del);
  int interstitials_due_ = 0;
};

// The template of the ads service object.
platform::Object& make_ads_network(platform::Engine& engine);

}  // namespace velora
