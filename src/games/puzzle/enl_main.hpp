// ENL_Main: the controller of "Deza, Dazez, Urur" (game 10, screen "GM10").
//
// Plays the 63 levels in order and keeps the level reached in
// "EyesNoseLipsProgress" (the hub's tile shows it). A wrong answer hides that
// option and costs a life; with none left the play area hides behind the
// lives keeper's dialog until lives come back ("MakeResumeFromNoLife"). A
// right answer reveals the whole photo and moves on. The widening help costs
// 20 flowers, the removing help (one wrong option hidden) 15. Interstitials after a solved level, and after the wrong
// answer that takes the last life, are paced by MyUtils::ShoudShowTheAd.
//
// The public fields are set by the layout (puzzle_layout.cpp).
#pragma once

#include <array>
#include <string_view>

#include "ads/ads_network.hpp"
#include "economy/flower_manager.hpp"
#include "economy/life_manager.hpp"
#include "games/puzzle/enl_play.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class ENL_Main : public platform::Component {
 public:
  ENL_Main();

  platform::Ref<LifeManager> lManager;
  platform::Ref<FlowerManager> fManager;
  platform::Ref<ENL_Play> plControl;
  platform::Ref<platform::Object> _PlayArea;
  platform::Ref<platform::Object> _Loading;
  int32_t myLife = 5;
  int32_t myProgress = 0;

 private:
  bool _ALevelReady = false;

 public:
  platform::Ref<platform::Text> _LvlText;
  platform::Ref<platform::Text> _PriceRemove;
  platform::Ref<platform::Text> _PriceWide;
  static constexpr int32_t _CostRemove = 15;
  static constexpr int32_t _CostWider = 20;
  // Element 0: wrong answer; element 1: level solved.
  std::array<platform::AudioClip, 2> soundFX{};

 private:
  platform::Ref<platform::AudioSource> sPlayer;
  platform::Ref<AdsNetwork> _ADS;

 public:
  static constexpr std::string_view _MyProgessKey = "EyesNoseLipsProgress";
  platform::Ref<platform::RectTransform> _PContainer;

  void CompleteLoadALevel();
  void AWrong();
  void ALevelComplete();
  void ClickHelpWider();
  // 15 flowers hide one wrong option (ENL_Play::HelpRemove); greyed out
  // while there is nothing to remove, the "Oops!" alert when short.
  void ClickHelpRemove();
  platform::Ref<platform::Button> _BTNHelpRemove;
  void ClickQuit();

  bool level_ready() const { return _ALevelReady; }

 protected:
  void start() override;
  void update() override;

 private:
  void CheckLife();
  void MakeResumeFromNoLife();
  void CallPlayASound(int sid);
  // Asks for an interstitial when the pacing counter says one is due.
  void paced_interstitial();
};

}  // namespace velora
