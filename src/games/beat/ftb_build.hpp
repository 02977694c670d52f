// FTBBuild: the orbs of Zivo Ruv Aved. Orbs do not fall: each stands at the
// height of its beat in one of four lanes, and the play loop raises the
// camera with the catchers through them. A pool of 30 orbs is made once per
// screen; a song lays them out for its first 30 beats, and every orb that is
// caught or missed moves on to the next beat without an orb, until the
// beats run out. Two beats 0.35 s apart or closer never share a lane.
//
// A song with fewer beats than the pool holds orbs lays out what it has and
// leaves the rest of the pool hidden.
#pragma once

#include <array>
#include <vector>

#include "core/object_template.hpp"
#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"

namespace velora {

class FTBPlay;

class FTBBuild : public platform::Component {
 public:
  platform::Ref<FTBPlay> plControl;
  platform::Ref<platform::Object> _OrbCTN;
  ObjectTemplate _OrbPRF;
  std::vector<platform::Ref<platform::Object>> _Pool;
  int pAmount = 30;
  int countingPool = 0;
  float _LastNodeTime = 0;
  float _LastX = 0;
  std::vector<float> _Timing;
  std::vector<float> _XForOrb;
  std::vector<platform::Color> _CLByPosi;

  // Seconds: beats this close take different lanes. The slack absorbs the
  // rounding of two times read as floats ("1.35" − "1" is above 0.35f).
  static constexpr float kCloseBeats = 0.35f + 1e-4f;

  void PrepareTheSong(std::vector<float> aTimes);
  void ReUseAnOrb(platform::Object& thatOrb);
  // Beats that have been given an orb so far in this song.
  int beats_given() const { return countingPool; }

 protected:
  void start() override;

 private:
  void MakeThePool();
  void FixOrb(platform::Object& orb);
  // Motion settings of the play loop (its defaults when there is none).
  float StartY() const;
  float MoveSpeed() const;
  float DelayToStart() const;
};

}  // namespace velora
