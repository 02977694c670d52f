/*
 * Draws three games a day, records which were completed and assigns each completed one a reward
 * address from a rotating list. CallInit must run first, since it sets the day and the list that
 * the other methods use; NewMissionsForToday then restores or draws the set, and until it has,
 * AMissionCompleted refuses results. The public arrays mirror the store for the dialog, while the
 * stored day stamps decide whether something belongs to today.
 */
#include "economy/daily_mission.hpp"

#include <spdlog/spdlog.h>

#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "platform/resources/resources.hpp"
#include "platform/util/saturating.hpp"
#include "platform/util/url.hpp"

namespace velora {
namespace {
// Month and day 00 occur in no real date, so a missing stamp read as either default can't equal
// today.
constexpr std::string_view kNeverCreated = "20180000";
constexpr std::string_view kNeverCompleted = "20160000";
constexpr std::string_view kServerToken = "{server}";
constexpr int kGames = 10;  // missions are games 0 to 9

// Splits at line feeds and drops a carriage return before them. Blank lines inside the text are
// kept, so later lines hold their index, but a final line break adds no line: "a\r\nb\n" gives "a"
// and "b".
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}
}  // namespace

void DailyMission::CallInit() {
  ++init_calls_;
  todayString = MyUtils::CheckDate();
  const auto text = engine().resources().text_as_written("RewardLinks");
  _LinksOfReward = lines_of(text.value_or(""));
  if (static_cast<int>(_LinksOfReward.size()) < totalReward) {
    spdlog::warn("daily missions: RewardLinks has {} lines of {}; the rewards rotate over those", _LinksOfReward.size(),
                 totalReward);
  }
}

bool DailyMission::NewMissionsForToday() {
  ++new_missions_calls_;
  myMissionGameID = {};
  myRewards = {};
  myCompletion = {};
  if (MyUtils::GetSaveString(_KLastCreation, kNeverCreated) == todayString) {
    bool sound = true;
    for (int i = 0; i < amountOfMission; ++i) {
      // A missing number reads as 0, which is a valid game, so only a stored number out of range
      // causes a new draw.
      myMissionGameID[i] = MyUtils::GetSaveInt(composed_key(_KMissionGameIDs, i), 0);
      sound = sound && myMissionGameID[i] >= 0 && myMissionGameID[i] < kGames;
      myRewards[i] = AsTheListWritesIt(MyUtils::GetSaveString(composed_key(_KRewardsLink, i), ""));
      myCompletion[i] = ThisMissionIsCompleted(i);
    }
    if (sound) {
      missionsAreReady = true;
      return false;
    }
    spdlog::warn("daily missions: a stored game is not one of 0 to {}; drawing today's missions again", kGames - 1);
    myMissionGameID = {};
    myRewards = {};
    myCompletion = {};
  }
  // Taking the front of a shuffled list of distinct numbers rules out repeats: 7, 2, 9, 0 and so
  // on gives games 7, 2 and 9.
  RandomizeGlobal::ShuffleInt(avaiGameIDs);
  for (int i = 0; i < amountOfMission; ++i) {
    myMissionGameID[i] = avaiGameIDs[i];
    MyUtils::UpdateSaveInt(composed_key(_KMissionGameIDs, i), myMissionGameID[i]);
    myRewards[i].clear();
    // The key belongs to the mission's position, not to a day, so an earlier day's address must be
    // cleared or a restore later today would bring it back.
    MyUtils::UpdateSaveString(composed_key(_KRewardsLink, i), "");
    myCompletion[i] = false;
  }
  // The day is written last: a run cut short before this point leaves the old day in the store,
  // and the next call draws again.
  MyUtils::UpdateSaveString(_KLastCreation, todayString);
  missionsAreReady = true;
  return true;
}

bool DailyMission::AMissionCompleted(int gID) {
  // Before the set is ready the game array holds zeros, and a result in game 0 would match by
  // mistake.
  if (!missionsAreReady) return false;
  for (int i = 0; i < amountOfMission; ++i) {
    if (myMissionGameID[i] != gID) continue;
    if (ThisMissionIsCompleted(i)) return true;
    myCompletion[i] = true;
    MyUtils::UpdateSaveString(composed_key(_KLastCompletion, i), todayString);
    return true;
  }
  return false;
}

std::string DailyMission::IDOfAReward(int rOrder) {
  if (rOrder < 0 || rOrder >= amountOfMission) return {};
  // An address already assigned is returned as it is, so reopening a reward doesn't use up another
  // line.
  if (myRewards[rOrder].size() > 1) return myRewards[rOrder];
  // The rotation spans the first totalReward lines, or fewer when the list is short.
  const int length = std::min(totalReward, static_cast<int>(_LinksOfReward.size()));
  // Leaving here keeps the stored rotation index unchanged when the list is empty.
  if (length == 0) return {};
  int next = platform::saturating_add(MyUtils::GetSaveInt(_KLastReward, -1), 1);
  if (next < 0 || next >= length) next = 0;
  MyUtils::UpdateSaveInt(_KLastReward, next);
  myRewards[rOrder] = _LinksOfReward[next];
  MyUtils::UpdateSaveString(composed_key(_KRewardsLink, rOrder), myRewards[rOrder]);
  return myRewards[rOrder];
}

std::string DailyMission::AsTheListWritesIt(std::string stored) const {
  for (const std::string& line : _LinksOfReward) {
    if (!line.starts_with(kServerToken)) continue;
    const std::string_view rest = std::string_view(line).substr(kServerToken.size());
    // The address must end in the line's text after the token and have something before it; that
    // front part must be a loopback origin, so addresses on other hosts stay unchanged.
    if (stored.size() > rest.size() && stored.ends_with(rest) &&
        platform::is_loopback_origin(std::string_view(stored).substr(0, stored.size() - rest.size()))) {
      return line;
    }
  }
  return stored;
}

// The store holds a day instead of a flag, so completions lapse when the day changes without being
// reset.
bool DailyMission::ThisMissionIsCompleted(int order) const {
  return MyUtils::GetSaveString(composed_key(_KLastCompletion, order), kNeverCompleted) == todayString;
}

// Only builds the object; CallInit and NewMissionsForToday are left to the caller, in that order.
platform::Object& make_daily_mission(platform::Engine& engine) {
  platform::Object& o = engine.create("DailyMission");
  o.add<DailyMission>();
  return o;
}

}  // namespace velora
