// MT_Question: the question maker of the duel. It draws the song order once
// (a cyclic shuffle of the 44 song indexes) and, at the end of each
// countdown, the next song with four title options.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora {

class MT_Control;

class MT_Question : public platform::Component {
 public:
  platform::Ref<MT_Control> mControl;
  static constexpr int kOptions = 4;

  void CallPrepare();
  void CallCreate();

  // The song of the last question.
  int last_song() const { return last_song_; }

 private:
  std::vector<std::string> libSong;
  int crChoice = 0;
  int mCount = 0;
  std::vector<int> mArray;
  int last_song_ = -1;
};

}  // namespace velora
