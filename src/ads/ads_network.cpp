#include "ads/ads_network.hpp"

#include <spdlog/spdlog.h>

namespace velora {

void AdsNetwork::callShowAd(float del) { run(ShowAdAfter(del)); }

platform::Sequence AdsNetwork::ShowAdAfter(float del) {
  co_await platform::wait(del);
  ++interstitials_due_;
  spdlog::debug("ads: an interstitial is due; none is ready");
}

platform::Object& make_ads_network(platform::Engine& engine) {
  platform::Object& o = engine.create("AdsNetwork");
  o.add<AdsNetwork>();
  return o;
}

}  // namespace velora
