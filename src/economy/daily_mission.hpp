// DailyMission: the daily-mission keeper, on the service object
// "DailyMissions" that the hub creates once a run.
//
// Each calendar day it draws three different games from 0 to 9; a result of
// two stars or more in one of them (reported by the results panel)
// completes that mission for the day. A completed mission's reward photo is
// handed out, the first time it is opened that day, from the packaged list
// "RewardLinks" in a rotation that runs across days and restarts.
//
// Everything lives in the store, each write saved at once:
//   "LastDayMissionsCreated"  day the current missions were drawn
//   "MissionGameID_" + i      game of mission i
//   "MissionReward" + i       reward address of mission i ("" until opened)
//   "LastDayICompleted" + i   day mission i was last completed
//   "TheLastRewardOrder"      list index of the last reward handed out (-1: none)
// Days are "yyyyMMdd" strings compared for equality only, so any change of
// the date, forward or back, is a new day. The day is read once, by
// CallInit: a run past midnight keeps the old day.
//
// The rotation covers the first 88 lines of the list; a shorter list wraps
// over the lines it has, and an empty one hands out no address.
//
// Addresses are kept as the list writes them, with "{server}", and expanded
// only when fetched, so a reward still loads after the content server moved
// to another port. An address stored with an earlier run's port of our own
// server on loopback reads as the list's line it came from. A stored game
// outside 0 to 9 (a damaged store) counts as no draw today: a new set is drawn.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora {

class DailyMission : public platform::Component {
 private:
  int totalReward = 88;
  std::vector<std::string> _LinksOfReward;

 public:
  static constexpr int amountOfMission = 3;
  // Read by the mission dialog; written only here.
  std::array<int, amountOfMission> myMissionGameID{};
  std::array<std::string, amountOfMission> myRewards;
  std::array<bool, amountOfMission> myCompletion{};

 private:
  bool missionsAreReady = false;
  std::string todayString;

 public:
  static constexpr std::string_view _KLastCreation = "LastDayMissionsCreated";
  static constexpr std::string_view _KLastCompletion = "LastDayICompleted";
  static constexpr std::string_view _KMissionGameIDs = "MissionGameID_";
  static constexpr std::string_view _KRewardsLink = "MissionReward";
  static constexpr std::string_view _KLastReward = "TheLastRewardOrder";

 private:
  std::vector<int> avaiGameIDs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

 public:
  // Takes today's day and reads the reward list. Once, after creation.
  void CallInit();
  // Makes today's missions ready: true when it drew a new set now, false
  // when it restored the set drawn earlier today.
  bool NewMissionsForToday();
  // A result of two stars or more in game gID: true when gID is one of
  // today's missions (completed now or earlier today).
  bool AMissionCompleted(int gID);
  // The reward address of mission rOrder (0 to 2), assigning the next one
  // of the rotation when it has none yet today.
  std::string IDOfAReward(int rOrder);

  // What the hub asked of the keeper, this run.
  int init_calls() const { return init_calls_; }
  int new_missions_calls() const { return new_missions_calls_; }

 private:
  bool ThisMissionIsCompleted(int order) const;
  // `stored` as the list writes it, when it is a list line expanded with a
  // loopback port of our own server; otherwise unchanged.
  std::string AsTheListWritesIt(std::string stored) const;
  int init_calls_ = 0;
  int new_missions_calls_ = 0;
};

// The template of the daily-mission service object.
platform::Object& make_daily_mission(platform::Engine& engine);

}  // namespace velora
