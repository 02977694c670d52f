/*
 * Runs the game as a cycle of loading, answering and advancing, with either the loading panel or
 * the play area on show. CallNextLevel hands the level work to ENL_Play, and CompleteLoadALevel
 * opens the play area. ENL_Play reports answers through AWrong and ALevelComplete, and the latter
 * starts the next load. _ALevelReady records whether a loaded level is waiting, which decides how
 * play resumes once lives return.
 */
#include "games/puzzle/enl_main.hpp"

#include <algorithm>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"

namespace velora {

ENL_Main::ENL_Main() {
  on("MakeResumeFromNoLife", [this] { MakeResumeFromNoLife(); });
}

void ENL_Main::start() {
  sPlayer = object().get<platform::AudioSource>();
  ENL_Play* play = plControl.get();
  const int32_t levels = play ? play->TotalLevelOfENL() : static_cast<int32_t>(puzzle::kListMap.size());
  // Solving the last level saves a value one past the last index. With 63 levels, a saved 63 is
  // brought back to 62, so the last level opens again.
  myProgress = std::clamp(MyUtils::GetSaveInt(_MyProgessKey, 0), 0, levels - 1);
  if (platform::Object* ads = engine().find(MyCommon::_AdObjectName)) _ADS = ads->get<AdsNetwork>();
  if (platform::Text* t = _PriceRemove.get()) t->text = composed_key("", _CostRemove);
  if (platform::Text* t = _PriceWide.get()) t->text = composed_key("", _CostWider);
  if (FlowerManager* flowers = fManager.get()) flowers->CheckCollect();
  if (LifeManager* lives = lManager.get()) myLife = lives->GetTheLives();
  if (platform::Object* area = _PlayArea.get()) area->set_active(false);
  if (platform::Object* loading = _Loading.get()) loading->set_active(true);
  CheckLife();
}

void ENL_Main::CheckLife() {
  // Without lives no level is loaded and _ALevelReady stays false, so the resume message starts
  // the load later.
  if (myLife <= 0) {
    if (platform::Object* loading = _Loading.get()) loading->set_active(false);
    if (LifeManager* lives = lManager.get()) lives->ClickShowDialog();
    return;
  }
  _ALevelReady = false;
  if (ENL_Play* play = plControl.get()) play->CallNextLevel(myProgress);
}

void ENL_Main::CompleteLoadALevel() {
  _ALevelReady = true;
  if (platform::Text* t = _LvlText.get()) t->text = composed_key("Level ", myProgress + 1);
  if (platform::Object* area = _PlayArea.get()) area->set_active(true);
  if (platform::Object* loading = _Loading.get()) loading->set_active(false);
}

void ENL_Main::paced_interstitial() {
  if (!MyUtils::ShoudShowTheAd()) return;
  if (AdsNetwork* ads = _ADS.get()) ads->callShowAd(0);
}

void ENL_Main::AWrong() {
  CallPlayASound(0);
  LifeManager* lives = lManager.get();
  if (!lives) return;
  lives->LivesToChange(-1);
  // While lives remain the same level goes on. When none do, only the play area is hidden and
  // _ALevelReady stays true, so resuming shows the level as it was left, without a reload.
  if (lives->GetTheLives() > 0) return;
  if (platform::Object* area = _PlayArea.get()) area->set_active(false);
  paced_interstitial();
}

void ENL_Main::ALevelComplete() {
  paced_interstitial();
  CallPlayASound(1);
  ++myProgress;
  // Saved before the next load begins, so quitting during that load does not lose the solved
  // level.
  MyUtils::UpdateSaveInt(_MyProgessKey, myProgress);
  _ALevelReady = false;
  if (platform::Object* area = _PlayArea.get()) area->set_active(false);
  ENL_Play* play = plControl.get();
  // After the last level there is no further entry to load. CallNextLevel would clamp the number
  // and repeat the last level, so the game leaves for the hub instead.
  if (!play || myProgress >= play->TotalLevelOfENL()) {
    MyUtils::toHome();
    return;
  }
  if (platform::Object* loading = _Loading.get()) loading->set_active(true);
  play->CallNextLevel(myProgress);
}

void ENL_Main::MakeResumeFromNoLife() {
  if (_ALevelReady) {
    if (platform::Object* area = _PlayArea.get()) area->set_active(true);
    return;
  }
  if (platform::Object* loading = _Loading.get()) loading->set_active(true);
  if (ENL_Play* play = plControl.get()) play->CallNextLevel(myProgress);
}

void ENL_Main::ClickHelpWider() {
  FlowerManager* flowers = fManager.get();
  if (!flowers || !flowers->SpendCash(_CostWider)) return;
  if (ENL_Play* play = plControl.get()) play->HelpWider();
}

void ENL_Main::ClickHelpRemove() {
  ENL_Play* play = plControl.get();
  // All conditions are checked before SpendCash, so no flowers go while taps are blocked or when
  // only one wrong option is left.
  if (!play || !play->can_tap() || !play->CanRemove()) return;
  FlowerManager* flowers = fManager.get();
  if (!flowers || !flowers->SpendCash(_CostRemove)) return;
  play->HelpRemove();
}

void ENL_Main::update() {
  const ENL_Play* play = plControl.get();
  // Refreshed each frame because wrong answers, the removing help and new levels all change how
  // many options are shown.
  if (platform::Button* remove = _BTNHelpRemove.get()) remove->interactable = play && play->CanRemove();
}

void ENL_Main::ClickQuit() { MyUtils::toHome(); }

void ENL_Main::CallPlayASound(int sid) {
  platform::AudioSource* player = sPlayer.get();
  // at() throws for an index outside the two sounds; an unset clip simply plays nothing.
  const platform::AudioClip clip = soundFX.at(static_cast<size_t>(sid));
  if (!player || !clip) return;
  player->set_clip(clip);
  player->play();
}

}  // namespace velora
