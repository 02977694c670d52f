// FTBCatcher: a catcher of Zivo Ruv Aved, riding with the camera. A pad
// catcher (one per lane, under its pad) tracks the first orb that enters its
// trigger and judges it when the pad is tapped; an orb that leaves it
// untracked-by-a-tap is a miss. The miss catcher below the pads takes every
// orb that went past, counts a miss and sends it back to the builder.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/contact.hpp"

namespace velora {

class FTBPlay;

class FTBCatcher : public platform::Component, public platform::ContactReceiver {
 public:
  platform::Ref<FTBPlay> pControl;
  bool imThePad = true;
  platform::Ref<platform::Object> _HitFX;
  platform::Ref<platform::Object> currentORB;
  bool IHaveFriend = false;

  // A tap on this catcher's pad; `tapTime` is the input event's time, so
  // the judgement does not wait for the frame that delivers it.
  void TapOnMe(double tapTime);
  void KillTheORB(platform::Object& thatOBJ);
  void CallResetFriend() { IHaveFriend = false; }

  void on_trigger_enter(const platform::Contact2D& contact) override;
  void on_trigger_exit(const platform::Contact2D& contact) override;

  static constexpr std::string_view kOrbName = "ORB";
};

}  // namespace velora
