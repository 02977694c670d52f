/*
 * Runs the hub from its start to the moment another screen opens. start() sets the clock and
 * gravity, reads the unlock flag and ends in the consent check; WhenDoneCheckGDPR, reached at once
 * or after the player accepts, then gets the mission keeper and shows the main container.
 * allGameUnlocked gates the tiles, the groups, the song and the mission dialog that opens by
 * itself, so it has to be read before the consent check. Screen changes meet in toAScene, where
 * switch_pending_ lets one through at a time.
 */
#include "hub/home_control.hpp"

#include <spdlog/spdlog.h>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "economy/daily_display.hpp"
#include "economy/daily_mission.hpp"
#include "hub/home_item.hpp"
#include "hub/leaderboard_titles.hpp"
#include "hub/leaderboards.hpp"
#include "hub/unlock_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/link_opener.hpp"
#include "platform/services/services.hpp"
#include "platform/services/services_kit.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/saturating.hpp"

namespace velora {
namespace {
using platform::Object;
using platform::Ref;

constexpr int kFrameRateTarget = 120;
constexpr platform::Vec2 kGravity{0, -9.81f};
constexpr platform::Vec2 kUnlockedTileSize{180, 180};
// From this many unlocked set-ups on, each one plays a song.
constexpr int kQuietOpenings = 3;

// An empty reference is passed over, so a panel the layout did not set does no harm.
void show(const Ref<Object>& o, bool shown) {
  if (Object* obj = o.get()) obj->set_active(shown);
}

// A group of the hub comes in with a short fade. It starts from a faint
// picture, not from nothing, and takes taps at once: the group is already
// in its place, so a quick tap reaches what the player sees.
constexpr float kGroupFadeSeconds = 0.18f;
constexpr float kGroupFadeFrom = 0.3f;
// A group without a CanvasGroup simply appears. The fade runs on unscaled time, so the time scale
// cannot slow or stop it.
void enter(const Ref<Object>& o) {
  Object* group = o.get();
  if (!group) return;
  group->set_active(true);
  if (auto* fade = group->get<platform::CanvasGroup>()) {
    fade->alpha = kGroupFadeFrom;
    platform::tween::fade(*fade, 1, kGroupFadeSeconds).unscaled();
  }
}
}  // namespace

void HomeControl::start() {
  platform::Engine& e = engine();
  e.clock().set_target_fps(kFrameRateTarget);
  auto& kit = e.system<platform::ServicesKit>();
  if (!kit.is_initialised()) kit.initialise();
  name_the_leaderboards(e.system<Leaderboards>());
  e.clock().set_time_scale(1);
  e.system<platform::PhysicsWorld>().set_gravity(kGravity);
  allGameUnlocked = MyUtils::GetBool(kUnlockAll);
  CallAllContainerToBeHided();
  CheckTheGDPR();
}

// A missing entry reads as 0, which is below 10, so a first run stops here with the dialog.
// Accepting stores 1000, and later starts go straight on.
void HomeControl::CheckTheGDPR() {
  if (MyUtils::GetSaveInt(_GDPRKey, 0) < kConsentNeeded) {
    show(_GDPRDialog, true);
    return;
  }
  WhenDoneCheckGDPR();
}

// The dialog is not closed here: WhenDoneCheckGDPR ends up in ShowMainSC, which hides it along
// with the containers.
void HomeControl::ClickAcceptGDPR() {
  MyUtils::UpdateSaveInt(_GDPRKey, kConsentGiven);
  WhenDoneCheckGDPR();
}

void HomeControl::ClickViewPolicy() {
  engine().system<platform::LinkOpener>().open(engine().services().settings().privacy_url);
}

// The service objects are kept across screens while this controller is made anew with the hub. On
// a later visit it therefore finds the mission keeper by name instead of creating a second one.
void HomeControl::WhenDoneCheckGDPR() {
  if (MyCommon::_CreatedGeneral) {
    Object* keeper = engine().find(MyCommon::_DailyMissionName);
    dmManager = keeper ? keeper->get<DailyMission>() : nullptr;
  } else {
    CreateGeneralObj(_PRFAds, MyCommon::_AdObjectName);
    CreateGeneralObj(_PRFPromo, MyCommon::_PromoObjectName);
    Object& keeper = CreateGeneralObj(_PRFDaily, MyCommon::_DailyMissionName);
    dmManager = keeper.get<DailyMission>();
    if (dmManager) dmManager->CallInit();
    MyCommon::_CreatedGeneral = true;
  }
  if (DailyMission* dm = dmManager.get()) {
    if (dm->NewMissionsForToday() && allGameUnlocked && dlDisplay) dlDisplay->CallShowDialog();
  }
  if (dlDisplay) dlDisplay->CheckIndicators();
  CheckTheDisplayForLock();
  ShowMainSC();
  checkShowGoodies();
}

// An empty template gives a bare object. Either way the object gets `theName`, because later
// visits look it up by that name.
Object& HomeControl::CreateGeneralObj(const ObjectTemplate& thePRF, std::string_view theName) {
  platform::Engine& e = engine();
  Object& made = thePRF ? thePRF(e) : e.create(std::string(theName));
  made.set_name(std::string(theName));
  e.keep_across_screens(made);
  return made;
}

// Until the quiz is passed this changes nothing, and the tiles keep the locked look the layout
// gave them. The lists are indexed by game number; a short list or an empty slot is skipped.
void HomeControl::CheckTheDisplayForLock() {
  if (!allGameUnlocked) return;
  for (size_t i = 0; i < _GItems.size(); ++i) {
    if (i < cdGame.size()) {
      if (Object* tile = cdGame[i].get()) {
        if (auto* group = tile->get<platform::CanvasGroup>()) group->alpha = 1;
        if (auto* rect = tile->get<platform::RectTransform>()) rect->set_size(kUnlockedTileSize);
      }
      if (i < gNames.size()) show(gNames[i], true);
    }
    HomeItem* item = _GItems[i].get();
    if (item && i < _GIcon.size() && _GIcon[i]) item->SetMeUp(static_cast<int>(i), *_GIcon[i]);
  }
  show(_UnlockGame, false);
  show(_Footer, true);
}

// `a` counts the unlocked set-ups before this one: with 0, 1 or 2 stored the hub stays quiet, and
// the fourth, finding 3, is the first to play. The saturating add holds the count at its limit
// instead of overflowing.
void HomeControl::checkShowGoodies() {
  if (!allGameUnlocked) return;
  const int a = MyUtils::GetSaveInt(MyCommon::_OpenCountKey, 0);
  if (a >= kQuietOpenings) {
    const int song = engine().random().range(0, static_cast<int>(MyCommon::SongList.size()));
    if (auto* player = object().get<platform::AudioSource>()) {
      player->set_clip(MyUtils::ASongFromResource(song));
      player->play();
    }
  }
  MyUtils::UpdateSaveInt(MyCommon::_OpenCountKey, platform::saturating_add(a, 1));
}

void HomeControl::CallAllContainerToBeHided() {
  for (const Ref<Object>* panel : {&_CTNMain, &_CTNCasual, &_CTNGoodies, &_CTNOnline, &_GDPRDialog}) {
    show(*panel, false);
  }
}

DailyMission* HomeControl::mission_keeper() const { return dmManager.get(); }

void HomeControl::ShowMainSC() {
  CallAllContainerToBeHided();
  enter(_CTNMain);
}

void HomeControl::pickAGroup(int grID) {
  if (!allGameUnlocked) {
    engine().system<platform::Alerts>().show("Locked", "Complete the entrance quiz to unlock", {"OK"});
    return;
  }
  CallAllContainerToBeHided();
  switch (grID) {
    case 0:
      enter(_CTNCasual);
      break;
    case 1:
      enter(_CTNGoodies);
      break;
    case 2:
      enter(_CTNOnline);
      break;
    case 3:
      toAScene("Multi");
      break;
    default:
      break;
  }
}

// The check comes before playingGame is written: a second tap during a switch would otherwise
// change the game number under the screen already opening. Game 7 opens "GM7".
void HomeControl::pickAGame(int gID) {
  if (switch_pending_) return;
  MyCommon::playingGame = gID;
  toAScene(composed_key("GM", gID));
}

void HomeControl::ClickPlayUnlockGame() {
  CallAllContainerToBeHided();
  if (ulControl) ulControl->CallToPlay();
}

// The flag is set first, since CheckTheDisplayForLock returns early without it.
void HomeControl::CompleteTheUnlockGame() {
  allGameUnlocked = true;
  MyUtils::SetBool(kUnlockAll, true);
  CheckTheDisplayForLock();
}

void HomeControl::ClickOpenDailyMission() {
  if (dlDisplay) dlDisplay->CallShowDialog();
}

// When the kit is not up yet, this tap only starts it; the boards open on a later tap, once it is
// initialised.
void HomeControl::ClickShowLeaderboard() {
  auto& kit = engine().system<platform::ServicesKit>();
  if (!kit.is_initialised()) {
    kit.initialise();
    return;
  }
  engine().system<Leaderboards>().show_all();
}

void HomeControl::ClickGoFacebook() { MyUtils::toFacebook(); }

void HomeControl::ClickGoToAScence(std::string scn) { toAScene(std::move(scn)); }

// The flag goes up before the sequence runs, so a second request in the same frame is dropped. It
// comes down again only when the screen is unknown.
void HomeControl::toAScene(std::string sn) {
  if (switch_pending_) return;
  switch_pending_ = true;
  run(SwitchThroughLoading(std::move(sn)));
}

// The name is taken by value because the sequence outlives the call that started it. Waiting for
// the end of the frame lets the loading panel be drawn before the switch begins.
platform::Sequence HomeControl::SwitchThroughLoading(std::string sn) {
  show(_Loading, true);
  co_await platform::end_of_frame();
  if (!engine().screens().index_of(sn)) {
    // A switch that cannot happen must not hold every later one back.
    spdlog::warn("no screen named '{}'; staying on the hub", sn);
    switch_pending_ = false;
    show(_Loading, false);
    co_return;
  }
  MyUtils::toAScene(sn);
}

}  // namespace velora
