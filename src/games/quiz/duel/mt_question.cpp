/*
 * Deals songs to the duel from a shuffled list of indices: CallPrepare() copies the titles and
 * shuffles, and each CallCreate() sends the next song to the controller.
 */
#include "games/quiz/duel/mt_question.hpp"

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "games/quiz/common/title_options.hpp"
#include "games/quiz/duel/mt_control.hpp"

namespace velora {

void MT_Question::CallPrepare() {
  libSong.assign(MyCommon::SongList.begin(), MyCommon::SongList.end());
  mCount = 0;
  mArray = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(libSong.size()));
  RandomizeGlobal::ShuffleInt(mArray);
}

void MT_Question::CallCreate() {
  if (mArray.empty()) return;
  // After the last song the same order starts again without a new shuffle.
  if (mCount >= static_cast<int>(mArray.size())) mCount = 0;
  const int s = mArray[static_cast<size_t>(mCount)];
  const platform::AudioClip clip = MyUtils::ASongFromResource(s);
  ++mCount;
  last_song_ = s;
  // The index s picks both clip and title, so the two lists must keep the same order.
  TitleQuestion q = make_title_question(libSong, s, kOptions);
  crChoice = q.correct;
  if (MT_Control* control = mControl.get()) control->LetShowTheQuestion(std::move(q.options), crChoice, clip);
}

}  // namespace velora
