// RecordSpin: a record on screen turns while its song plays and stands
// still when the song stops, so the player sees the music is on.
#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

class RecordSpin : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> player;
  float degrees_per_second = 150;  // clockwise, as a turntable turns

 protected:
  void update() override;
};

}  // namespace velora
