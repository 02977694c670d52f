// EndGame: the results panel that games 0 to 9 end on (their `_Over`).
//
// showTheOver(score) asks the ads object for an interstitial 0.2 s later,
// shows the score and the best, colours up to three stars, stores and
// reports a new best, and tells the mission keeper about a result of two
// stars or more, showing the mission badge when that was one of today's
// missions. The game is the one in MyCommon::playingGame. Service objects
// that are missing (a game opened without the hub) are skipped. A
// ResultsCelebration beside it pops the stars in when the panel shows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class EndGame : public platform::Component {
 public:
  platform::Ref<platform::Text> cScore;
  platform::Ref<platform::Text> bScore;

 private:
  std::string ldbID;

 public:
  std::vector<platform::Ref<platform::Image>> _Stars;
  // Element 0: a star not earned; element 1: an earned star.
  std::array<platform::Color, 2> CLForStar{};
  platform::Ref<platform::Object> _DLCompletion;

  static constexpr float kInterstitialDelay = 0.2f;
  // Stars from which a result counts for the daily missions.
  static constexpr int kMissionStars = 2;

  void showTheOver(int theScore);
  void clickLeaderBoard();
  void ClickHome();
};

}  // namespace velora
