/*
 * Keeps a fixed pool of orbs moving along the list of beats. PrepareTheSong lays out the first
 * beats and then tells the play loop to begin; after that the catchers hand back used orbs through
 * ReUseAnOrb. Both ways end in FixOrb, which takes the beat at countingPool and advances it.
 */
#include "games/beat/ftb_build.hpp"

#include <algorithm>

#include "games/beat/ftb_orb.hpp"
#include "games/beat/ftb_play.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;

void FTBBuild::start() { MakeThePool(); }

void FTBBuild::MakeThePool() {
  // Both start and PrepareTheSong come here, so whichever runs first makes the pool and the other
  // leaves it as it is.
  if (!_Pool.empty() || !_OrbPRF) return;
  _XForOrb.clear();
  for (int i = 0; i < pAmount; ++i) {
    // The first four passes also set the lanes, at −1.8, −0.6, 0.6 and 1.8.
    if (i <= 3) _XForOrb.push_back(static_cast<float>(i) * 1.2f - 1.8f);
    Object& orb = _OrbPRF(engine());
    orb.set_name("ORB");
    if (_OrbCTN) orb.set_parent(_OrbCTN.get());
    orb.set_active(false);
    _Pool.push_back(&orb);
  }
}

void FTBBuild::PrepareTheSong(std::vector<float> aTimes) {
  MakeThePool();
  _Timing = std::move(aTimes);
  countingPool = 0;
  for (const auto& orb : _Pool) {
    if (!orb) continue;
    orb->set_active(false);
    if (countingPool < static_cast<int>(_Timing.size())) FixOrb(*orb);
  }
  if (plControl) plControl->ThePreloadDone();
}

void FTBBuild::ReUseAnOrb(Object& thatOrb) {
  thatOrb.set_active(false);
  if (countingPool < static_cast<int>(_Timing.size())) FixOrb(thatOrb);
}

void FTBBuild::FixOrb(Object& orb) {
  const float t = _Timing[static_cast<size_t>(countingPool)];
  std::array<float, 4> candidates{};
  int count = 0;
  for (float x : _XForOrb) {
    if (count == static_cast<int>(candidates.size())) break;
    // With beats at 1 and 1.35 s the second skips the first one's lane and picks among the other
    // three. The first beat of a song has no predecessor, so what the last song left in _LastX
    // does not count.
    if (countingPool > 0 && t - _LastNodeTime <= kCloseBeats && x == _LastX) continue;
    candidates[static_cast<size_t>(count++)] = x;
  }
  if (count == 0) return;
  const int j = engine().random().range(0, count);
  const float x = candidates[static_cast<size_t>(j)];
  if (auto* at = orb.get<platform::Transform>()) {
    // This is the same sum as FTBPlay::CatcherHeightAt, so a catcher is level with the orb exactly
    // when the song time is t. Change both together.
    at->local_position = {x, StartY() + MoveSpeed() * (t + DelayToStart()), 0};
  }
  if (auto* look = orb.get<FTBOrb>(); look && !_CLByPosi.empty()) {
    look->ChangeMyColor(_CLByPosi[std::min(static_cast<size_t>(j), _CLByPosi.size() - 1)]);
  }
  orb.set_active(true);
  _LastX = x;
  _LastNodeTime = t;
  ++countingPool;
}

float FTBBuild::StartY() const { return plControl ? plControl->_StartY : FTBPlay::kStartY; }
float FTBBuild::MoveSpeed() const { return plControl ? plControl->_MoveSpeed : FTBPlay::kMoveSpeed; }
float FTBBuild::DelayToStart() const { return plControl ? plControl->theDelayToStart : FTBPlay::kDelayToStart; }

}  // namespace velora
