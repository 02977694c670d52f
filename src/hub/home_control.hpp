// HomeControl: the hub's controller, on the screen "Home".
//
// Every time the hub starts it sets the frame rate and time scale, brings up
// the services kit and passes the consent gate; after consent it creates the
// three service objects once a run ("Adnetworks", "MyPromotion",
// "DailyMissions", in that order), draws or restores the day's missions,
// shows the tiles locked or unlocked and, from the fourth unlocked set-up
// on, plays a random song. Games open through the loading panel, one switch
// per tap however fast the taps come.
//
// The public fields are set by the hub's layout (home_layout.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/object_template.hpp"
#include "economy/mission_host.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"

namespace velora {

class DailyMission;
class DailyDisplay;
class HomeItem;
class UnlockGame;

class HomeControl : public MissionHost {
 public:
  // By game number: the tile's icon frame and its name label.
  std::vector<platform::Ref<platform::Object>> cdGame;
  std::vector<platform::Ref<platform::Object>> gNames;
  platform::Ref<platform::Object> _Loading;
  platform::Ref<platform::Object> _CTNMain;
  platform::Ref<platform::Object> _CTNCasual;
  platform::Ref<platform::Object> _CTNGoodies;
  platform::Ref<platform::Object> _CTNOnline;
  platform::Ref<platform::Object> _UnlockGame;
  platform::Ref<platform::Object> _Footer;
  ObjectTemplate _PRFAds;
  ObjectTemplate _PRFDaily;
  ObjectTemplate _PRFPromo;
  platform::Ref<DailyMission> dmManager;
  platform::Ref<DailyDisplay> dlDisplay;

 private:
  bool allGameUnlocked = false;

 public:
  static constexpr std::string_view kUnlockAll = "AllGameUnlocked";
  // By game number: the tiles, and their icons (nullopt: the layout gave
  // none; a picture that failed to load is a none asset, drawn as a colour).
  std::vector<platform::Ref<HomeItem>> _GItems;
  std::vector<std::optional<platform::ImageAsset>> _GIcon;
  platform::Ref<UnlockGame> ulControl;
  platform::Ref<platform::Object> _GDPRDialog;

 private:
  static constexpr std::string_view _GDPRKey = "PolicyAccept";

 public:
  // Below this stored value the consent dialog shows; accepting stores kConsentGiven.
  static constexpr int kConsentNeeded = 10;
  static constexpr int kConsentGiven = 1000;

  void CheckTheGDPR();
  void ClickAcceptGDPR();
  void ClickViewPolicy();
  void ShowMainSC() override;
  // 0 to 2 open a group container, 3 the two-player duel.
  void pickAGroup(int grID);
  void pickAGame(int gID) override;
  void ClickPlayUnlockGame();
  void CompleteTheUnlockGame();
  void ClickOpenDailyMission();
  void ClickShowLeaderboard();
  void ClickGoFacebook();
  // Hub controls that carry a screen name (the gear: "Settings").
  void ClickGoToAScence(std::string scn);

  bool games_unlocked() const { return allGameUnlocked; }
  DailyMission* mission_keeper() const override;

 protected:
  void start() override;

 private:
  void WhenDoneCheckGDPR();
  platform::Object& CreateGeneralObj(const ObjectTemplate& thePRF, std::string_view theName);
  void CheckTheDisplayForLock();
  void checkShowGoodies();
  void CallAllContainerToBeHided();
  void toAScene(std::string sn);
  platform::Sequence SwitchThroughLoading(std::string sn);

  // A switch through the loading panel is on its way; later requests wait for nothing.
  bool switch_pending_ = false;
};

}  // namespace velora
