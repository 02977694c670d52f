/*
 * Turns trigger contacts and pad taps into points or misses, then hands the spent orb back to the
 * builder. IHaveFriend and currentORB together say which orb a pad is tracking: entering sets
 * them, and a tap or an exit clears them. The score itself is kept by FTBPlay.
 */
#include "games/beat/ftb_catcher.hpp"

#include <cmath>

#include "core/sound_board.hpp"
#include "games/beat/ftb_build.hpp"
#include "games/beat/ftb_play.hpp"
#include "games/beat/ftb_scoring.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/world/pool_spawner.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;

namespace {
Object* object_of(const platform::Contact2D& contact) {
  platform::Collider2D* other = contact.other.get();
  return other ? &other->object() : nullptr;
}
}  // namespace

void FTBCatcher::on_trigger_enter(const platform::Contact2D& contact) {
  if (contact.other_name != kOrbName) return;
  Object* orb = object_of(contact);
  if (!orb) return;
  if (!imThePad) {
    if (pControl) pControl->MissATap();
    KillTheORB(*orb);
    return;
  }
  // While one orb is tracked, another that enters is ignored, and its exit then counts nothing
  // here.
  if (IHaveFriend && currentORB) return;
  currentORB = orb;
  IHaveFriend = true;
}

void FTBCatcher::on_trigger_exit(const platform::Contact2D& contact) {
  if (!imThePad || contact.other_name != kOrbName || !IHaveFriend) return;
  Object* orb = object_of(contact);
  if (!orb || orb != currentORB.get()) return;
  IHaveFriend = false;
  currentORB.reset();
  if (pControl) pControl->MissATap();
}

// Without a tracked orb the tap just clicks and costs nothing. With one, the tap counts as a
// success however far off it is; the distance sets the points.
void FTBCatcher::TapOnMe(double tapTime) {
  Object* orb = currentORB.get();
  if (!IHaveFriend || !orb || !pControl) {
    play_sound(engine(), Cue::Tap);
    return;
  }
  // Cleared before the orb is moved on: an exit contact raised by that move would otherwise count
  // a miss for a caught orb.
  IHaveFriend = false;
  const auto* at = orb->get<platform::Transform>();
  const float orbY = at ? at->position().y : 0;
  // Compares heights at the moment of the tap. At 3 units a second, a tap 0.1 s late is 0.3 units
  // off.
  const float distance = std::fabs(orbY - pControl->CatcherHeightAt(pControl->TapTime(tapTime)));
  const TapJudgement judged = JudgeTheTap(distance);
  pControl->ShowTapQuality(judged.quality);
  play_sound(engine(), judged.points >= 5 ? Cue::Perfect : judged.points >= 3 ? Cue::Good : Cue::Catch);
  pControl->ASuccesTap(judged.points);
  KillTheORB(*orb);
  currentORB.reset();
}

// The effect takes the orb's position first, because the builder then reuses the orb elsewhere.
void FTBCatcher::KillTheORB(Object& thatOBJ) {
  if (_HitFX) {
    if (Object* fx = engine().system<platform::PoolSpawner>().next(*_HitFX)) {
      const auto* from = thatOBJ.get<platform::Transform>();
      if (auto* to = fx->get<platform::Transform>(); to && from) to->set_position(from->position());
      fx->set_active(true);
    }
  }
  if (FTBBuild* builder = pControl ? pControl->bControl.get() : nullptr) builder->ReUseAnOrb(thatOBJ);
}

}  // namespace velora
