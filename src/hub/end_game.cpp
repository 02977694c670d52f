/*
 * Fills the results panel from a final score and records what it earned. showTheOver reads the
 * saved best once, before saving, and makes every comparison with that value. A score of zero or
 * less stops before the stars, the saving and the missions. clickLeaderBoard uses the board id
 * that showTheOver stored, so it relies on that call having come first.
 */
#include "hub/end_game.hpp"

#include "ads/ads_network.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "economy/daily_mission.hpp"
#include "hub/leaderboard_titles.hpp"
#include "hub/leaderboards.hpp"
#include "hub/results_celebration.hpp"

namespace velora {

void EndGame::showTheOver(int theScore) {
  platform::Engine& e = engine();
  const int n = MyCommon::playingGame;
  if (platform::Object* ads = e.find(MyCommon::_AdObjectName)) {
    if (auto* network = ads->get<AdsNetwork>()) network->callShowAd(kInterstitialDelay);
  }
  ldbID = composed_key(MyCommon::_LDBPrefix, n);
  const int best = MyUtils::GetSaveInt(ldbID, 0);
  if (bScore) bScore->text = composed_key("best: ", best);
  if (theScore <= 0) {
    if (cScore) cScore->text = "NO SCORE";
    return;
  }
  if (cScore) cScore->text = composed_key("score: ", theScore);
  const int stars = MyUtils::CalculateBestStar(n, theScore);
  for (int i = 0; i < static_cast<int>(_Stars.size()); ++i) {
    // With 2 stars, images 0 and 1 take the earned colour and image 2 the other.
    if (platform::Image* star = _Stars[i].get()) star->color = CLForStar[i < stars ? 1 : 0];
  }
  if (auto* party = object().get<ResultsCelebration>()) party->celebrate(stars, theScore > best);
  if (theScore > best) {
    if (bScore) bScore->text = "new best score";
    MyUtils::SaveBestStar(n, stars);
    MyUtils::UpdateSaveInt(ldbID, theScore);
    e.system<Leaderboards>().report_score(ldbID, theScore);
  }
  // Clears the badge of an earlier game, since a replay uses the same panel.
  if (_DLCompletion) _DLCompletion->set_active(false);
  if (stars < kMissionStars) return;
  if (platform::Object* keeper = e.find(MyCommon::_DailyMissionName)) {
    auto* missions = keeper->get<DailyMission>();
    // The mission is reported before the badge is tested, so it still counts on a panel without a
    // badge.
    if (missions && missions->AMissionCompleted(n) && _DLCompletion) _DLCompletion->set_active(true);
  }
}

void EndGame::clickLeaderBoard() {
  auto& boards = engine().system<Leaderboards>();
  name_the_leaderboards(boards);
  boards.show(ldbID);
}

void EndGame::ClickHome() { MyUtils::toHome(); }

}  // namespace velora
