// House adverts: the advert kit of this desktop build. It shows our own
// cards instead of a network's adverts, with the behaviour screens rely on.
//
//   auto& ads = engine.system<AdsProvider>();
//   if (ads.interstitial_ready()) ads.show_interstitial();
//   token_ = ads.on_rewarded_completed([this](auto&, auto&) { ... });
//
// Interstitial: the overlay "Interstitial", a card whose "Close" button
// appears after kCloseDelay seconds. Rewarded video: the overlay
// "RewardedVideo" counting down kVideoSeconds; when it reaches zero every
// subscriber hears "completed", once. Its "Close" may be tapped at any time:
// closed early, the video rewards nothing. An advert is ready kLoadSeconds
// after the provider starts and after the last advert of its kind closed;
// none is ready while one shows, and never with the setting ads_enabled off.
// The overlays stand above every screen (below alerts) and swallow taps.
// Each shows the next house advert in turn: its picture, title and message.
// All times are unscaled, so a paused game still shows its advert through.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora {

// One house advert: its picture and its copy. The packaged text "HouseAds"
// holds them, a line each ("picture<TAB>title<TAB>message"); they take turns.
struct HouseAd {
  std::string picture, title, message;
};
std::vector<HouseAd> parse_house_ads(std::string_view text);

class AdsProvider : public platform::EngineSystem {
 public:
  static constexpr double kLoadSeconds = 1.0;
  static constexpr double kCloseDelay = 2.0;
  static constexpr double kVideoSeconds = 5.0;
  // The names reported with a completed video (network, placement).
  static constexpr const char* kNetwork = "house";
  static constexpr const char* kPlacement = "rewarded";

  explicit AdsProvider(platform::Engine& engine);

  bool interstitial_ready() const;
  bool rewarded_ready() const;
  // Shows one when ready; false (and nothing shown) otherwise.
  bool show_interstitial();
  // A video that nobody is waiting to reward (`Reward::None`) counts down and
  // completes the same, but promises and thanks for no reward.
  enum class Reward { Promised, None };
  bool show_rewarded(Reward reward = Reward::Promised);
  bool showing() const { return static_cast<bool>(overlay_); }

  using CompletedHandler = std::function<void(const std::string& network, const std::string& placement)>;
  // The handler hears of every completed video until unsubscribed.
  int on_rewarded_completed(CompletedHandler handler);
  void unsubscribe(int token);

 private:
  friend class AdOverlay;
  enum class Kind { Interstitial, Rewarded };
  const HouseAd& next_ad(Kind kind);
  bool ready(Kind kind) const;
  void open(Kind kind, Reward reward = Reward::Promised);
  void overlay_closed(Kind kind);
  void video_completed();

  platform::Engine& engine_;
  bool enabled_;
  double ready_at_[2];
  platform::Ref<platform::Object> overlay_;
  std::vector<std::pair<int, CompletedHandler>> handlers_;
  int next_token_ = 1;
  std::vector<HouseAd> house_ads_;  // read on the first advert
  bool house_ads_read_ = false;
  size_t ads_shown_ = 0;
};

}  // namespace velora
