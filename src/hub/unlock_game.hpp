// UnlockGame: the entrance quiz, a panel of the hub. Ten questions in a fixed
// order; each right answer is stored at once, so the quiz resumes at the
// question that was missed. A wrong answer closes the quiz; the tenth right
// one unlocks every game through the hub.
//
// A question takes 1.2 s to appear (the count, the question typed in 0.6 s,
// then the four answers 0.2 s apart); taps before that are ignored.
// Its fields are set by the hub's layout (unlock_game_layout.cpp).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "hub/entrance_quiz_questions.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class HomeControl;
class UnlockInvitation;

class UnlockGame : public platform::Component {
 public:
  static constexpr int kQuestions = static_cast<int>(kEntranceQuestions.size());
  static constexpr int kSlots = 4;
  using QuestionTexts = std::array<std::string_view, kQuestions>;

  platform::Ref<HomeControl> hControl;
  platform::Ref<platform::Text> _TxtQuestion;
  platform::Ref<platform::Text> _TxtCount;
  std::vector<platform::Ref<platform::Text>> _TxtAnswer;
  std::vector<platform::Ref<platform::Image>> _ImgAnswer;
  // Element 0: the neutral answer colour; element 1: the colour of a right pick.
  std::array<platform::Color, 2> _Clr{};
  // Element 0: the right-answer sound; element 1: the wrong-answer sound.
  std::array<platform::AudioClip, 2> sFX{};
  platform::Ref<platform::Object> myDisplay;
  // The hub's invitation: told of the progress kept when the quiz closes,
  // and asked to celebrate when the tenth right answer unlocks the games.
  platform::Ref<UnlockInvitation> _Invitation;

  UnlockGame();

  void CallToPlay();
  void UserAnswer(int uPick);
  void QuitToMenu();

  static constexpr std::string_view _KeyForProgress = "UnlockGameProgress";
  // The right slot of each question.
  const std::array<int, kQuestions>& right_slots() const { return _LibCorrect; }

 private:
  void CheckTheLib();
  platform::Sequence MakeANewQuestion(float wDelay);
  void PlaySound(platform::AudioClip clip);

  int myProgress = 0;
  bool uCanPick = false;
  bool libSetup = false;
  QuestionTexts _LibQuestions{};
  QuestionTexts _LibA0{}, _LibA1{}, _LibA2{}, _LibA3{};
  std::array<QuestionTexts, kSlots> _LibAnswer{};
  std::array<int, kQuestions> _LibCorrect{};
  // The question being shown, stopped when the quiz closes or starts again.
  platform::SequenceId showing_;
};

}  // namespace velora
