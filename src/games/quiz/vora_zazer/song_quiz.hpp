// SongQuiz: the question maker of Vora Zazer. It plays a song clip and puts
// titles on the answer buttons: the right one and others drawn at random,
// shuffled so the right one is never on the first button. A pick colours
// its button right or wrong, stops the clip and sends "UserAnswer" (1 right,
// 0 wrong) to the game's controller. The song order is drawn once; within
// it no song repeats before all 44 have been asked, then it starts over.
//
// The public fields are set by the screen's layout (song_layout.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class SongQuiz : public platform::Component {
 public:
  // The SongGame's object, which receives "UserAnswer".
  platform::Ref<platform::Object> theControl;
  // Questions are made only while it is true.
  bool wePlaying = false;

 private:
  bool imInit = false;
  bool canPick = false;
  std::vector<int> rdID;
  int32_t qCount = 0;

 public:
  // The answer buttons' faces and labels; their number is the options a question has.
  std::vector<platform::Ref<platform::Image>> _AnsBack;
  std::vector<platform::Ref<platform::Text>> _AnsText;
  // Element 0: a button's neutral colour; 1: a right pick; 2: a wrong pick.
  std::array<platform::Color, 3> _Clr{};
  platform::Ref<platform::AudioSource> mPlayer;

 private:
  std::string _CorrectName;
  std::vector<std::string> _OptionsText;

 public:
  void MakeAQuestion();
  void UserAnswer(int pik);

 private:
  void LetInit();
};

}  // namespace velora
