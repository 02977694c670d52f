/*
 * Asks the songs in a shuffled order and judges a pick by comparing title texts. wePlaying, set
 * from outside, lets questions be made; canPick opens when a question is up and closes with the
 * first pick, so a second tap on the same question is ignored. The place in the order, qCount,
 * carries over from one game to the next.
 */
#include "games/quiz/vora_zazer/song_quiz.hpp"

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "platform/engine/object.hpp"

namespace velora {

void SongQuiz::LetInit() {
  mPlayer = object().get<platform::AudioSource>();
  if (!mPlayer) mPlayer = &object().add<platform::AudioSource>();
  rdID = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(std::size(MyCommon::SongList)));
  RandomizeGlobal::ShuffleInt(rdID);
  qCount = 0;
  imInit = true;
  canPick = false;
}

void SongQuiz::MakeAQuestion() {
  if (!wePlaying) return;
  if (!imInit) LetInit();
  const int s = rdID[qCount];
  _CorrectName = MyCommon::SongList[s];

  std::vector<std::string> others;
  for (const auto& title : MyCommon::SongList) {
    if (title != _CorrectName) others.emplace_back(title);
  }
  others = RandomizeGlobal::shuffleListString(others);
  const size_t options = _AnsBack.size();
  _OptionsText.assign(1, _CorrectName);
  // The right title is already in, so four buttons need three more: others[1] to others[3].
  for (size_t i = 1; i < options && i < others.size(); ++i) _OptionsText.push_back(others[i]);
  _OptionsText = RandomizeGlobal::shuffleListString(_OptionsText);

  for (size_t i = 0; i < _OptionsText.size(); ++i) {
    if (platform::Image* back = i < _AnsBack.size() ? _AnsBack[i].get() : nullptr) back->color = _Clr[0];
    if (platform::Text* text = i < _AnsText.size() ? _AnsText[i].get() : nullptr) text->text = _OptionsText[i];
  }
  if (platform::AudioSource* player = mPlayer.get()) {
    player->set_clip(MyUtils::ASongFromResource(s));
    player->play();
  }
  canPick = true;
}

void SongQuiz::UserAnswer(int pik) {
  if (!canPick || pik < 0 || pik >= static_cast<int>(_OptionsText.size())) return;
  canPick = false;
  if (platform::AudioSource* player = mPlayer.get()) player->stop();
  const bool right = _OptionsText[pik] == _CorrectName;
  if (platform::Image* back = pik < static_cast<int>(_AnsBack.size()) ? _AnsBack[pik].get() : nullptr) {
    back->color = _Clr[right ? 1 : 2];
  }
  // The place moves on only with a pick: a song still unanswered when time runs out opens the next
  // game.
  if (++qCount >= static_cast<int32_t>(rdID.size())) qCount = 0;
  engine().send(theControl, "UserAnswer", right ? 1 : 0);
}

}  // namespace velora
