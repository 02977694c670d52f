/*
 * Relays advert requests to the AdsProvider system and passes its completed-video notice on to the
 * object registered for the reward, through a subscription taken in start and given back in
 * on_destroy.
 */
#include "ads/ads_network.hpp"

#include "ads/ads_provider.hpp"

namespace velora {

void AdsNetwork::start() {
  // The handler captures a Ref instead of a bare this, so a notice that arrives once the component
  // is gone gets null and does nothing.
  platform::Ref<AdsNetwork> self(this);
  subscription_ = engine().system<AdsProvider>().on_rewarded_completed(
      [self](const std::string& network, const std::string& location) {
        if (AdsNetwork* ads = self.get()) ads->WatchedVideoRewarded(network, location);
      });
}

void AdsNetwork::on_destroy() {
  // Still 0 when start never ran, and then there is nothing to unsubscribe.
  if (subscription_) engine().system<AdsProvider>().unsubscribe(subscription_);
}

void AdsNetwork::callShowAd(float del) { run(ShowAdAfter(del)); }

platform::Sequence AdsNetwork::ShowAdAfter(float del) {
  co_await platform::wait(del);
  ++interstitials_due_;
  auto& provider = engine().system<AdsProvider>();
  if (provider.interstitial_ready()) provider.show_interstitial();
}

bool AdsNetwork::CheckRewardVideo() const { return engine().system<AdsProvider>().rewarded_ready(); }

void AdsNetwork::PlayRewardVideo() {
  auto& provider = engine().system<AdsProvider>();
  // Only a live receiver gets a reward; without one the video promises none.
  using Reward = AdsProvider::Reward;
  if (provider.rewarded_ready()) provider.show_rewarded(_GetRewardOBJ ? Reward::Promised : Reward::None);
}

void AdsNetwork::WatchedVideoRewarded(const std::string& /*network*/, const std::string& /*location*/) {
  // Tested again here because the receiver may have been destroyed while the video played.
  if (_GetRewardOBJ) engine().send_optional(_GetRewardOBJ, std::string(_MSGOnSuccesReward));
}

platform::Object& make_ads_network(platform::Engine& engine) {
  platform::Object& o = engine.create("AdsNetwork");
  o.add<AdsNetwork>();
  return o;
}

}  // namespace velora
