// LifeManager: a pool of at most 5 lives that regenerates one life every 90
// seconds of wall-clock time, also while the program is closed.
//
// The regeneration period starts when the pool leaves full
// ("KeyLastTimeLostLife") and advances by 90 s at each life won back, so a
// player who returns after a long absence gets one life a frame until the
// pool is full or the next life is not yet due. The hearts show the pool, a
// countdown sits over the first empty heart, and losing the last life opens
// the no-life dialog: wait, refill for 30 flowers, refill by a rewarded video,
// or leave for the hub. Lives that come back while the dialog is open close it
// and send "MakeResumeFromNoLife" to the game.
//
// Clock set back (the stored moment lies ahead): the period restarts from
// now, so the wait is never longer than 90 s. A moment that is stored but
// does not parse (a damaged store) with fewer than 5 lives reads as now: a
// fresh 90 s period, so regeneration never stops for good. The public fields are set by the layout
// (life_manager_layout.cpp).
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "ads/ads_network.hpp"
#include "economy/flower_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/time/wall_clock.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class LifeManager : public platform::Component {
 public:
  LifeManager();

  // Receiver of "MakeResumeFromNoLife".
  platform::Ref<platform::Object> theGameControl;
  platform::Ref<FlowerManager> fManager;
  platform::Ref<AdsNetwork> _ADS;

 private:
  int32_t myLivesLeft = 5;

 public:
  // Heart k stands for life k + 1.
  std::vector<platform::Ref<platform::Image>> _HeartHeader;
  platform::Ref<platform::Text> _StatusDialog;
  platform::Ref<platform::Text> _LifeRestore;
  platform::Ref<platform::Object> myDialog;
  static constexpr std::string_view _LastTimeLivesKey = "KeyLivesLeft";
  static constexpr std::string_view _LastTimeLostLife = "KeyLastTimeLostLife";
  static constexpr int32_t theMaxLives = 5;
  static constexpr int32_t restoreInterval = 90;
  static constexpr int32_t _RefillCost = 30;
  // Element 0: a full heart; element 1: an empty one.
  std::array<platform::Color, 2> clForHeart{platform::Color::white(), platform::Color::white()};

  int32_t GetTheLives();
  // Adds `theVal` (negative to lose), kept within 0…5.
  void LivesToChange(int32_t theVal);
  void ClickShowDialog();
  void ClickWatchAds();
  void ClickSpendToRestore();
  void CLickCLose();
  // The reward notice of the ads object.
  void WatchRewardSuccess();

  int32_t lives() const { return myLivesLeft; }

  // "MM:SS" of `seconds_left`, both with two digits: 89.7 s gives "01:29".
  static std::string format_left(double seconds_left);

 protected:
  void update() override;

 private:
  void ShowVisualHearts();
  void SaveTheLastLostDateTimeToString(platform::WallTime theTime);
  void RestoreAllLife();
  void MakeGameResumeIfNeed();
  void CheckTheAd();
  void read_period_start();
  void show_countdown(const std::string& text);

  // The stored period start, read once and kept in step with every write,
  // so the frame never parses the store.
  std::optional<platform::WallTime> period_start_;
};

}  // namespace velora
