// ScoreCombo: turns a stream of right and wrong answers into a score.
//
// Every right answer earns `pointBase` plus a bonus that grows with the run
// of right answers in a row (the combo): from the 3rd in a row half the base,
// from the 5th half again, from the 8th the base again, from the 10th one
// and a half times the base, from the 13th twice the base more, each step
// rounded down and added to the ones before. A wrong answer breaks the run
// and keeps the score. The texts show "score: N" and, from three in a row
// on, "combo K". Answers can play a right or a wrong sound on the object's
// AudioSource (one is added at start when the object has none).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class ScoreCombo : public platform::Component {
 public:
  int32_t theScore = 0;
  // Points for every right answer; each game sets its own when it starts.
  int32_t pointBase = 1;
  // Bonus of the last right answer.
  int32_t pointBonus = 0;
  platform::Ref<platform::Text> txtScore;  // may be absent
  platform::Ref<platform::Text> txtCombo;  // may be absent
  bool andHaveSound = false;
  // [0]: the right-answer sound, [1]: the wrong-answer sound.
  std::vector<platform::AudioClip> sounds;

  // Score and run back to 0; the texts show "score: 0" and nothing.
  void resetStats();
  void onAnswer(bool right);

 protected:
  void start() override;

 private:
  void play_sound(size_t which);

  int32_t correctInARow = 0;  // the current answer included
  platform::Ref<platform::AudioSource> player_;
};

}  // namespace velora
