// HomeItem: one game tile of the hub. The hub sets it up once the games are
// unlocked: games 0 to 9 show their best stars, the photo puzzle (10) its
// level line, the rhythm game (11) nothing more. A tap opens the game.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class HomeControl;

class HomeItem : public platform::Component {
 public:
  platform::Ref<HomeControl> hControl;

 private:
  int myGameID = 0;

 public:
  platform::Ref<platform::Image> myIcon;
  std::vector<platform::Ref<platform::Image>> myStars;
  // Element 0: a star not earned; element 1: an earned star.
  std::array<platform::Color, 2> cForStar{};
  platform::Ref<platform::Text> myProgress;

  static constexpr int kPuzzleGame = 10;
  static constexpr int kRhythmGame = 11;
  // The puzzle's own progress entry, read for the level line.
  static constexpr std::string_view kPuzzleProgressKey = "EyesNoseLipsProgress";

  void SetMeUp(int theID, platform::ImageAsset theIcon);
  void TapOnMe();
  int game_id() const { return myGameID; }
};

}  // namespace velora
