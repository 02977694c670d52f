// Cocktail: the controller of Zuvev Araririz (game 7, screen "GM7").
//
// Each round three song clips play at once, mixed quietly, under six title
// options: the three playing and three others. The player picks three and
// submits; the options are then revealed one by one, each playing song alone
// for two seconds. A right pick scores, a wrong pick costs a heart, and the
// game ends on the results panel when the hearts run out.
//
// The public fields are set by the layout (cocktail_layout.cpp).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class Cocktail : public platform::Component {
 public:
  static constexpr int kOptions = 6;
  static constexpr int kPlaying = 3;
  static constexpr float kMixVolume = 0.35f;

  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;
  platform::Ref<platform::Object> _STPlay;
  platform::Ref<platform::Object> _STSubmit;
  platform::Ref<platform::Object> _STCheck;
  platform::Ref<platform::Object> _QuizArea;

 private:
  std::vector<bool> _Picked;
  int roundCount = 0;
  int pCount = 0;
  int theScore = 0;
  int _Lives = 0;
  std::vector<int> rdArray;
  std::array<int, kPlaying> correctPicks{};
  std::vector<std::string> theLib;
  bool checkin = false;

 public:
  std::array<platform::Ref<platform::Image>, kOptions> _OBack{};
  std::array<platform::Ref<platform::Text>, kOptions> _OName{};

 private:
  std::vector<int> _OpIDs;

 public:
  std::array<platform::Ref<platform::Object>, kOptions> _OCorrect{};
  std::array<platform::Ref<platform::Object>, kOptions> _OWrong{};
  std::vector<platform::Ref<platform::Image>> _Hearts;
  platform::Ref<platform::Text> scoreText;
  // Option backgrounds: normal, picked, revealed right, revealed wrong.
  std::array<platform::Color, 4> _CLForBack{};
  std::array<platform::Vec2, kOptions> pForCheck{};
  platform::Ref<platform::RectTransform> _CheckSign;

 private:
  std::array<platform::Ref<platform::AudioSource>, kPlaying> mPlayers{};

 public:
  // Element 1 is the wrong-pick sound.
  std::array<platform::AudioClip, 2> soundFX{};

  static constexpr double kRoundSetUp = 0.5;
  static constexpr double kBeforeReveal = 0.5;
  static constexpr double kRightSongAlone = 2.0;
  static constexpr double kOtherOption = 1.0;
  static constexpr double kBeforeResults = 0.5;

  void ClickPlay();
  void TapAnOptions(int oID);
  void ClickStatusPlay();
  void ClickSubmit();
  void ShowPlayStatus(int pro);
  void CallMusic(bool toPlay);
  void CheckShowLives();
  static bool aCorrectSong(int theID, const std::array<int, kPlaying>& crCheck);

  // Read-outs for the screen's tests.
  int score() const { return theScore; }
  int lives() const { return _Lives; }
  const std::vector<int>& option_songs() const { return _OpIDs; }
  const std::array<int, kPlaying>& playing_options() const { return correctPicks; }
  platform::AudioSource* player(int k) const { return mPlayers[static_cast<size_t>(k)].get(); }

 protected:
  void start() override;

 private:
  platform::Sequence NewRound();
  platform::Sequence Reveal();
  void set_back(int option, platform::Color color);
};

}  // namespace velora
