/*
 * Deals songs from an order shuffled once and passes each question, with its clip, to the
 * controller.
 */
#include "games/quiz/durozez_orud/rv_song_lib.hpp"

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "games/quiz/common/title_options.hpp"
#include "games/quiz/durozez_orud/rv_control.hpp"

namespace velora {

void RVSongLib::callPrepare() {
  libNames.assign(MyCommon::SongList.begin(), MyCommon::SongList.end());
  rdArray = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(libNames.size()));
  RandomizeGlobal::ShuffleInt(rdArray);
  qCount = 0;
  // Comes last, so the order is ready before the player can start a round.
  if (RVControl* control = rControl.get()) control->PreloadComplete();
}

void RVSongLib::callAQuestion(int opAmount) {
  if (rdArray.empty()) return;
  if (qCount >= static_cast<int>(rdArray.size())) qCount = 0;
  // The same index selects the title in libNames and the clip, so both must follow one numbering.
  const int song = rdArray[static_cast<size_t>(qCount)];
  TitleQuestion q = make_title_question(libNames, song, opAmount);
  const platform::AudioClip clip = MyUtils::ASongFromResource(song);
  if (RVControl* control = rControl.get()) control->receiveQuestion(std::move(q.options), q.correct, clip);
  ++qCount;
}

}  // namespace velora
