// What the player hears when something happens: one table from the game's
// events to the generated sound effects ("Sfx/<name>"), and the board that
// plays them.
//
//   play_sound(engine(), Cue::Flower);                 // flowers collected
//   quiz.sFX = {sound_clip(e, Cue::Right), sound_clip(e, Cue::Wrong)};
//
// The board is one object kept across screens with an audio source per
// effect; each source takes its clip when the board is made, so every effect
// is decoded before it is first needed and a cue never waits for its sound.
// Effects play at the effects volume of the settings (the audio system mixes
// every "Sfx/" clip there). Controllers that own a sound array of their own
// (answers, landings, coins) fill it from the same table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

enum class Cue : uint8_t {
  Button,
  Tap,
  Right,
  Wrong,
  Flower,
  LifeLost,
  LifeGained,
  StarLanding,
  NewBest,
  MissionBadge,
  Results,
  Tick,
  Go,
  Win,
  Lose,
  Catch,
  Perfect,
  Good,
  Miss,
  Jump,
  Coin,
  Flip,
  Hit,
  Land,
  Fall,
  Widen,
};

struct SoundCue {
  Cue cue;
  std::string_view effect;  // the resource "Sfx/" + effect
  float pitch;              // one effect can serve two cues at two pitches
  std::string_view when;
};

// Every cue once, in the order of Cue.
std::span<const SoundCue> sound_table();
const SoundCue& sound_cue(Cue cue);
platform::AudioClip sound_clip(platform::Engine& engine, Cue cue);

class SoundBoard : public platform::EngineSystem {
 public:
  explicit SoundBoard(platform::Engine& engine);

  // Makes the board's object and sources now, when not made yet, so every
  // effect starts decoding; play() makes it too.
  void prepare();
  // Plays the cue's effect from its start; a repeat cuts the last one short.
  void play(Cue cue);
  // The source that plays the cue's effect; null until the board is made.
  const platform::AudioSource* source(Cue cue) const;

 private:
  platform::Engine& engine_;
  platform::Ref<platform::Object> holder_;
  std::array<platform::Ref<platform::AudioSource>, static_cast<size_t>(Cue::Widen) + 1> sources_{};
};

// The engine's board, made on first use: what every caller plays through.
inline void play_sound(platform::Engine& engine, Cue cue) { engine.system<SoundBoard>().play(cue); }

}  // namespace velora
