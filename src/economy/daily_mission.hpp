// DailyMission: the daily-mission keeper, on the service object
// "DailyMissions" that the hub creates once a run.
//
// For now the keeper persists nothing: the first NewMissionsForToday of a
// run draws three different games from 0 to 9, later calls keep them, and a
// result of two stars or more in one of them completes it for the run. The
// keeper of record (days, rewards, the store) replaces this one.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora {

class DailyMission : public platform::Component {
 public:
  static constexpr int amountOfMission = 3;
  std::array<int, amountOfMission> myMissionGameID{};
  std::array<bool, amountOfMission> myCompletion{};

  void CallInit();
  // True when it drew a new set now, false when it kept the one drawn.
  bool NewMissionsForToday();
  // A result of two stars or more in game gID; true when gID is a mission.
  bool AMissionCompleted(int gID);

  // What the hub and the results panel asked of the keeper, this run.
  int init_calls() const { return init_calls_; }
  int new_missions_calls() const { return new_missions_calls_; }

 private:
  bool missionsAreReady = false;
  int init_calls_ = 0;
  int new_missions_calls_ = 0;
};

// The template of the daily-mission service object.
platform::Object& make_daily_mission(platform::Engine& engine);

}  // namespace velora
