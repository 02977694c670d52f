/*
 * Holds the flower count and decides when the free and video collect buttons may pay out.
 * CheckCollect loads the count and turns the two stored moments into availability or a remaining
 * wait; until it runs, both buttons ignore clicks. Every gain or spend passes through
 * add_and_save, which keeps the count, its displays and the store in step. A payout also stores
 * the current moment and starts the countdown, so a later CheckCollect resumes the same wait.
 */
#include "economy/flower_manager.hpp"

#include <algorithm>
#include <charconv>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "platform/services/alerts.hpp"
#include "platform/store/store.hpp"
#include "platform/time/stored_moment.hpp"
#include "platform/util/saturating.hpp"

namespace velora {
namespace {
// The longest value, -2147483648, takes 11 characters, so 16 are enough and the conversion can't
// run out of room. No terminator is written; the returned end pointer bounds the string.
std::string decimal(int32_t value) {
  char digits[16];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}
}  // namespace

FlowerManager::FlowerManager() {
  // Registers the handler by message name, so the ads side can reach it without knowing this
  // class.
  on("WatchRewardSuccess", [this] { WatchRewardSuccess(); });
}

void FlowerManager::start() {
  if (platform::Text* t = _ValOfFree.get()) t->text = decimal(_freeBonus);
  if (platform::Text* t = _ValOfRew.get()) t->text = decimal(_watchBonus);
}

std::optional<double> FlowerManager::seconds_since(std::string_view key) const {
  const std::optional<std::string> text = engine().store().get_string(key);
  if (!text) return std::nullopt;
  const std::optional<platform::WallTime> moment = platform::decode_moment(*text);
  if (!moment) return std::nullopt;
  // A moment ahead of the clock would give a negative age and a wait longer than the period; 0
  // caps it at the full period.
  return std::max(0.0, platform::seconds_between(*moment, engine().wall().now()));
}

void FlowerManager::CheckCollect() {
  myCurrentCash = MyUtils::GetSaveInt(cashKey, _startCash);
  showAllDisplay();

  haveFreeCollect = false;
  if (platform::Object* sign = _SignCollect.get()) sign->set_active(false);
  const std::optional<double> since_free = seconds_since(_LastFree);
  // Collected 45 seconds ago, the free bonus has 15 seconds left. At exactly 60 the countdown
  // still starts, with 0 left.
  if (since_free && *since_free <= _secondsToGetFree) {
    ShowTheFreeCollect(false, static_cast<float>(_secondsToGetFree - *since_free));
  } else {
    ShowTheFreeCollect(true, 0);
  }

  advideoAvai = false;
  const std::optional<double> since_video = seconds_since(_LastReward);
  if (since_video && *since_video <= _secondsToGetVideo) {
    ShowTheRewardCollect(false, static_cast<float>(_secondsToGetVideo - *since_video));
  } else {
    ShowTheRewardCollect(true, 0);
  }
}

void FlowerManager::showAllDisplay() {
  const std::string text = decimal(myCurrentCash);
  for (const auto& display : displayCash) {
    if (platform::Text* t = display.get()) t->text = text;
  }
}

void FlowerManager::ShowTheFreeCollect(bool avai, float wTime) {
  haveFreeCollect = avai;
  if (platform::Object* sign = _SignCollect.get()) sign->set_active(avai);
  CountdownTxt* countdown = _WaitingFree.get();
  if (!countdown) return;
  if (avai) {
    // The stop leaves the text alone, so the label written here stays on the button.
    countdown->ChangeText("COLLECT");
    countdown->CallStopCount();
  } else {
    countdown->CallCounting(wTime);
  }
}

// The button is brought to full opacity when a video becomes available and is not dimmed again
// during later waits; the countdown alone shows those.
void FlowerManager::ShowTheRewardCollect(bool avai, float wTime) {
  advideoAvai = avai;
  CountdownTxt* countdown = _WaitingReward.get();
  if (avai) {
    if (platform::Object* button = _BTNReward.get()) {
      if (auto* group = button->get<platform::CanvasGroup>()) group->alpha = 1;
    }
    if (countdown) {
      countdown->ChangeText("Watch video for reward");
      countdown->CallStopCount();
    }
  } else if (countdown) {
    countdown->CallCounting(wTime);
  }
}

void FlowerManager::add_and_save(int32_t flowers) {
  // The sum stops at the limit of the integer type, so a very large count can't wrap round to a
  // negative one.
  myCurrentCash = platform::saturating_add(myCurrentCash, flowers);
  showAllDisplay();
  MyUtils::UpdateSaveInt(cashKey, myCurrentCash);
}

void FlowerManager::ClickCollectFree() {
  if (!haveFreeCollect) return;
  add_and_save(_freeBonus);
  play_sound(engine(), Cue::Flower);
  // The wall-clock moment is stored because the game-time countdown doesn't outlast the screen.
  MyUtils::UpdateSaveString(_LastFree, platform::encode_moment(engine().wall().now()));
  ShowTheFreeCollect(false, _secondsToGetFree);
}

void FlowerManager::CheckTheAd() {
  // The lookup by name runs only while no ads component is held, so a reference set by the layout
  // or found earlier is kept.
  if (_ADS) return;
  if (platform::Object* ads = engine().find(MyCommon::_AdObjectName)) _ADS = ads->get<AdsNetwork>();
}

void FlowerManager::ClickRewardWatch() {
  if (!advideoAvai) return;
  CheckTheAd();
  AdsNetwork* ads = _ADS.get();
  if (!ads) return;
  // The receiver has to be set before the video starts, so that the reward notice comes to this
  // object. Nothing is paid here: bonus and wait both begin in WatchRewardSuccess, and a video
  // that brings no notice costs no wait.
  ads->_GetRewardOBJ = &object();
  ads->PlayRewardVideo();
}

void FlowerManager::WatchRewardSuccess() {
  add_and_save(_watchBonus);
  play_sound(engine(), Cue::Flower);
  MyUtils::UpdateSaveString(_LastReward, platform::encode_moment(engine().wall().now()));
  ShowTheRewardCollect(false, _secondsToGetVideo);
}

bool FlowerManager::SpendCash(int32_t exp) {
  // A price equal to the count is allowed: 100 flowers pay for 100 and leave 0.
  if (myCurrentCash < exp) {
    engine().system<platform::Alerts>().show("Oops!", "You don't have enough flowers", {"OK"});
    return false;
  }
  add_and_save(-exp);
  return true;
}

}  // namespace velora
