#include "economy/daily_mission.hpp"

#include "core/randomize_global.hpp"

namespace velora {

void DailyMission::CallInit() { ++init_calls_; }

bool DailyMission::NewMissionsForToday() {
  ++new_missions_calls_;
  if (missionsAreReady) return false;
  std::vector<int> games = RandomizeGlobal::CreatAnSimpleIntArray(10);
  RandomizeGlobal::ShuffleInt(games);
  for (int i = 0; i < amountOfMission; ++i) {
    myMissionGameID[i] = games[i];
    myCompletion[i] = false;
  }
  missionsAreReady = true;
  return true;
}

bool DailyMission::AMissionCompleted(int gID) {
  if (!missionsAreReady) return false;
  for (int i = 0; i < amountOfMission; ++i) {
    if (myMissionGameID[i] == gID) {
      myCompletion[i] = true;
      return true;
    }
  }
  return false;
}

platform::Object& make_daily_mission(platform::Engine& engine) {
  platform::Object& o = engine.create("DailyMission");
  o.add<DailyMission>();
  return o;
}

}  // namespace velora
