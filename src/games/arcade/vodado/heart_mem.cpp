/*
 * Shows a photo with the chosen heart markers and turns its frame towards a target angle at a
 * limited rate. CallForAnge sets the tilt and arms the turn, and update then moves it on each
 * frame until the target is reached.
 */
#include "games/arcade/vodado/heart_mem.hpp"

#include <algorithm>
#include <cmath>

#include "games/arcade/vodado/heart_control.hpp"
#include "platform/engine/object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
namespace {
// An angle in degrees as a signed one, in (−180, 180].
float signed_degrees(float a) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 340 becomes
  // −20, and −180 becomes 180.
  a = std::fmod(a, 360.f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}
}  // namespace

void HeartMem::HeartClick(int theID) {
  if (hControl) hControl->AHeartClicked(theID);
}

void HeartMem::ChangeMe(platform::ImageAsset mImage, const std::vector<bool>& avaiHeart) {
  if (iMem) iMem->sprite = mImage;
  for (size_t i = 0; i < myHearts.size(); ++i) {
    if (platform::Object* marker = myHearts[i].get()) {
      marker->set_active(false);
      // Positions beyond the end of avaiHeart stay hidden.
      if (i < avaiHeart.size() && avaiHeart[i]) marker->set_active(true);
    }
  }
}

void HeartMem::AllHeartHided() {
  for (const auto& marker : myHearts) {
    if (marker) marker->set_active(false);
  }
}

void HeartMem::CallForAnge(float ttAng, float ttSpeed) {
  if (auto* rect = object().get<platform::RectTransform>()) rect->rotation = {0, 0, ttAng};
  dtnAng = -ttAng;
  rtSpeed = engine().random().range(ttSpeed - 1, ttSpeed + 1);
  _CalledRotate = true;
}

void HeartMem::update() {
  if (!_CalledRotate) return;
  auto* rect = object().get<platform::RectTransform>();
  if (!rect) return;
  const float now = signed_degrees(rect->rotation.z);
  if (now == dtnAng) {
    _CalledRotate = false;
    return;
  }
  const float most = rtSpeed * engine().clock().delta();
  // The last step shrinks to the angle left, so the turn does not swing past its target.
  rect->rotation.z = now + std::clamp(dtnAng - now, -most, most);
}

}  // namespace velora
