/*
 * Keeps the pool of lives and its period start in memory, writes changes to the store, and redraws
 * the hearts after each change. GetTheLives loads both, then update runs the countdown each frame
 * and wins back a life through LivesToChange when a period has passed. Rewards and purchases meet
 * in RestoreAllLife. Both ways of gaining lives end in MakeGameResumeIfNeed, which treats the open
 * dialog as the sign that the game is waiting.
 */
#include "economy/life_manager.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "platform/store/store.hpp"
#include "platform/time/stored_moment.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/saturating.hpp"

namespace velora {

LifeManager::LifeManager() {
  on("WatchRewardSuccess", [this] { WatchRewardSuccess(); });
}

std::string LifeManager::format_left(double seconds_left) {
  const double r = std::max(0.0, seconds_left);
  // The cap of 99 minutes keeps each number to two digits, since every digit is built as a single
  // character: 6000 s gives "99:00".
  const auto minutes = static_cast<int>(std::min(99.0, std::floor(r / 60)));
  const auto seconds = static_cast<int>(std::floor(std::fmod(r, 60)));
  const char text[5] = {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
                        static_cast<char>('0' + seconds / 10), static_cast<char>('0' + seconds % 10)};
  return std::string(text, sizeof text);
}

void LifeManager::read_period_start() {
  const platform::Store& store = engine().store();
  const std::optional<std::string> text = store.get_string(_LastTimeLostLife);
  period_start_ = text ? platform::decode_moment(*text) : std::nullopt;
  // A moment that is there but unreadable would stop regeneration for good:
  // a loss below a full pool writes no new one. It starts a fresh period now.
  if (!period_start_ && store.has(_LastTimeLostLife) && myLivesLeft < theMaxLives) {
    spdlog::warn("lives: the stored moment of the last lost life is unreadable; the next life comes in {} s",
                 restoreInterval);
    SaveTheLastLostDateTimeToString(engine().wall().now());
  }
}

int32_t LifeManager::GetTheLives() {
  // The count is loaded before the period start, because read_period_start compares it with the
  // full pool. The clamp brings a stored 9 down to 5 and a stored -1 up to 0.
  myLivesLeft = std::clamp(MyUtils::GetSaveInt(_LastTimeLivesKey, theMaxLives), 0, theMaxLives);
  read_period_start();
  ShowVisualHearts();
  return myLivesLeft;
}

void LifeManager::SaveTheLastLostDateTimeToString(platform::WallTime theTime) {
  period_start_ = theTime;
  MyUtils::UpdateSaveString(_LastTimeLostLife, platform::encode_moment(theTime));
}

void LifeManager::LivesToChange(int32_t theVal) {
  // Tested before the count changes. Going from 5 to 4 starts a period, while going from 4 to 3
  // leaves the running one alone, so a further loss doesn't lengthen the wait.
  if (theVal < 0 && myLivesLeft == theMaxLives) SaveTheLastLostDateTimeToString(engine().wall().now());
  // Saturating, so a huge gain or loss can't wrap round before it is cut to the pool's range.
  const int32_t a = platform::saturating_add(myLivesLeft, theVal);
  myLivesLeft = std::min(a, theMaxLives);
  if (a <= 0) {
    myLivesLeft = 0;
    ClickShowDialog();
  }
  MyUtils::UpdateSaveInt(_LastTimeLivesKey, myLivesLeft);
  ShowVisualHearts();
  if (theVal != 0) play_sound(engine(), theVal > 0 ? Cue::LifeGained : Cue::LifeLost);
  if (theVal > 0) MakeGameResumeIfNeed();
}

void LifeManager::ShowVisualHearts() {
  for (size_t k = 0; k < _HeartHeader.size(); ++k) {
    platform::Image* heart = _HeartHeader[k].get();
    if (!heart) continue;
    heart->color = clForHeart[1];
    if (static_cast<int32_t>(k) < myLivesLeft) heart->color = clForHeart[0];
  }
  platform::Text* restore = _LifeRestore.get();
  if (!restore) return;
  if (myLivesLeft == theMaxLives) {
    restore->text.clear();
    return;
  }
  // With 3 lives, hearts 0 to 2 are full and index 3 is the first empty one. The test guards the
  // lookup when fewer hearts were set than the pool can hold.
  if (static_cast<size_t>(myLivesLeft) >= _HeartHeader.size()) return;
  const platform::Image* first_empty = _HeartHeader[static_cast<size_t>(myLivesLeft)].get();
  auto* to = restore->object().get<platform::RectTransform>();
  const auto* from = first_empty ? first_empty->object().get<platform::RectTransform>() : nullptr;
  if (to && from) to->anchored_position = from->anchored_position;
}

void LifeManager::show_countdown(const std::string& text) {
  for (platform::Text* t : {_StatusDialog.get(), _LifeRestore.get()}) {
    // Written only on a change: this runs every frame, but the text differs about once a second.
    if (t && t->text != text) t->text = text;
  }
}

void LifeManager::update() {
  if (myLivesLeft >= theMaxLives || !period_start_) return;
  const platform::WallTime now = engine().wall().now();
  // This also resets period_start_, so `next` below is computed from the corrected moment.
  if (*period_start_ > now) SaveTheLastLostDateTimeToString(now);  // the clock was set back
  const platform::WallTime next = *period_start_ +
                                  std::chrono::duration_cast<platform::Ticks>(std::chrono::seconds(restoreInterval));
  if (now > next) {
    LivesToChange(1);
    // The new period starts at `next`, not at now, so the surplus time counts. With a start at 0 s
    // and a return at 200 s, two frames give two lives and move the start to 180 s; the third
    // shows "01:10".
    SaveTheLastLostDateTimeToString(next);
    return;
  }
  show_countdown(format_left(platform::seconds_between(now, next)));
}

void LifeManager::MakeGameResumeIfNeed() {
  platform::Object* dialog = myDialog.get();
  if (!dialog || !dialog->active_self()) return;
  engine().send(theGameControl, "MakeResumeFromNoLife");
  dialog->set_active(false);
}

void LifeManager::RestoreAllLife() {
  if (myLivesLeft < theMaxLives) play_sound(engine(), Cue::LifeGained);
  // The period start is left as it is: update ignores it while the pool is full, and the next loss
  // from full overwrites it.
  myLivesLeft = theMaxLives;
  MyUtils::UpdateSaveInt(_LastTimeLivesKey, myLivesLeft);
  ShowVisualHearts();
  MakeGameResumeIfNeed();
}

void LifeManager::ClickShowDialog() {
  if (platform::Object* dialog = myDialog.get()) dialog->set_active(true);
}

void LifeManager::CheckTheAd() {
  if (_ADS) return;
  if (platform::Object* ads = engine().find(MyCommon::_AdObjectName)) _ADS = ads->get<AdsNetwork>();
}

void LifeManager::ClickWatchAds() {
  CheckTheAd();
  AdsNetwork* ads = _ADS.get();
  if (!ads) return;
  // Set before the video starts, so that the reward notice comes back to this object, where the
  // constructor registered its handler.
  ads->_GetRewardOBJ = &object();
  ads->PlayRewardVideo();
}

void LifeManager::WatchRewardSuccess() { RestoreAllLife(); }

void LifeManager::ClickSpendToRestore() {
  FlowerManager* flowers = fManager.get();
  if (flowers && flowers->SpendCash(_RefillCost)) RestoreAllLife();
}

void LifeManager::CLickCLose() {
  // Without lives there is no game to go back to, so the player leaves for home; otherwise the
  // dialog just hides.
  if (myLivesLeft <= 0) {
    MyUtils::toHome();
    return;
  }
  if (platform::Object* dialog = myDialog.get()) dialog->set_active(false);
}

}  // namespace velora
