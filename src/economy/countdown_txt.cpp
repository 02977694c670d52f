/*
 * Stores an end time on the game clock and works out the time left from it at each update. While
 * time remains the text is refreshed; after that the count stops and the manager gets one call,
 * chosen by imFree.
 */
#include "economy/countdown_txt.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "economy/flower_manager.hpp"

namespace velora {

void CountdownTxt::CallCounting(float tleft) {
  // A call during a countdown replaces the end time instead of adding to it.
  endTimeCount = static_cast<float>(engine().clock().time()) + tleft;
  imCounting = true;
}

void CountdownTxt::CallStopCount() { imCounting = false; }

void CountdownTxt::ChangeText(std::string_view theString) {
  // Compared first: the same text every frame then costs no allocation.
  if (platform::Text* t = myDisplay.get(); t && t->text != theString) t->text.assign(theString);
}

std::string CountdownTxt::format_left(double seconds_left) {
  const double r = std::max(0.0, seconds_left);
  char minutes[24], seconds[4];
  char* m_end = std::to_chars(minutes, minutes + sizeof minutes, static_cast<long long>(std::floor(r / 60))).ptr;
  // Both parts are cut down, not rounded: 75.9 gives "1:15", and a negative time gives "0:0".
  char* s_end = std::to_chars(seconds, seconds + sizeof seconds, static_cast<int>(std::fmod(r, 60))).ptr;
  std::string text(minutes, static_cast<size_t>(m_end - minutes));
  text += ':';
  text.append(seconds, static_cast<size_t>(s_end - seconds));
  return text;
}

void CountdownTxt::update() {
  if (!imCounting) return;
  const double left = static_cast<double>(endTimeCount) - engine().clock().time();
  if (left > 0) {
    ChangeText(format_left(left));
    return;
  }
  // Stopped before the manager is told, so a new countdown started from that call is not cancelled
  // here.
  CallStopCount();
  FlowerManager* manager = cManager.get();
  if (!manager) return;
  if (imFree) manager->ShowTheFreeCollect(true, 1);
  else manager->ShowTheRewardCollect(true, 0.1f);
}

}  // namespace velora
