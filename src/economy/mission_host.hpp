// MissionHost: what the daily-mission overlay needs from the screen that
// shows it. The hub sits above economy, so it hands itself down through this
// base instead of the overlay including the hub.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class DailyMission;

class MissionHost : public platform::Component {
 public:
  // The day's mission keeper, or null while the hub has none yet.
  virtual DailyMission* mission_keeper() const = 0;
  // Opens game gID through the hub's loading panel.
  virtual void pickAGame(int gID) = 0;
  // Back to the hub's main panel.
  virtual void ShowMainSC() = 0;
};

}  // namespace velora
