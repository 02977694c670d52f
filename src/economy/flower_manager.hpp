// FlowerManager: the flower currency of a screen.
//
// Keeps the count ("CashSave", 100 to start), writes it into every display,
// runs the two collect buttons (10 flowers free once a minute; 30 for a
// rewarded video, then an 8-second wait) with their countdowns, and answers
// spending requests. The waits are measured against the wall clock only in
// CheckCollect, so time spent away from the screen counts; while the screen
// is open the countdowns run on game time.
//
// Clock set back (a stored moment in the future): the wait restarts from now,
// never longer than its period. A stored moment that does not parse counts as
// absent. The public fields are set by the layout (flower_manager_layout.cpp).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ads/ads_network.hpp"
#include "economy/countdown_txt.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class FlowerManager : public platform::Component {
 public:
  FlowerManager();

  platform::Ref<AdsNetwork> _ADS;
  platform::Ref<platform::Object> _BTNReward;  // its CanvasGroup shows when a video may be watched
  platform::Ref<platform::Object> _SignCollect;
  platform::Ref<CountdownTxt> _WaitingFree;
  platform::Ref<CountdownTxt> _WaitingReward;
  platform::Ref<platform::Text> _ValOfFree;
  platform::Ref<platform::Text> _ValOfRew;
  std::vector<platform::Ref<platform::Text>> displayCash;

  static constexpr std::string_view cashKey = "CashSave";
  static constexpr std::string_view _LastFree = "LastTimeIGetFree";
  static constexpr std::string_view _LastReward = "LastTimeIWatchVideo";

 private:
  int32_t myCurrentCash = 100;

 public:
  static constexpr int32_t _startCash = 100;
  static constexpr int32_t _freeBonus = 10;
  static constexpr int32_t _secondsToGetFree = 60;
  static constexpr int32_t _secondsToGetVideo = 8;
  static constexpr int32_t _watchBonus = 30;

 private:
  bool haveFreeCollect = false;
  bool advideoAvai = false;

 public:
  // Loads the count and sets up both collect buttons; the screen calls it when it starts.
  void CheckCollect();
  // Spends `exp` when there are enough; otherwise the "Oops!" alert and false.
  bool SpendCash(int32_t exp);
  void showAllDisplay();
  void ShowTheFreeCollect(bool avai, float wTime);
  void ShowTheRewardCollect(bool avai, float wTime);
  void ClickCollectFree();
  void ClickRewardWatch();
  void CheckTheAd();
  // The reward notice of the ads object.
  void WatchRewardSuccess();

  int32_t cash() const { return myCurrentCash; }
  bool free_collect_available() const { return haveFreeCollect; }
  bool video_available() const { return advideoAvai; }

 protected:
  void start() override;

 private:
  // Seconds since the moment stored under `key`; nullopt when absent or
  // unreadable, 0 when it lies ahead (clock set back).
  std::optional<double> seconds_since(std::string_view key) const;
  void add_and_save(int32_t flowers);
};

}  // namespace velora
