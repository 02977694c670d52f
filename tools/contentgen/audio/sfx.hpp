// Sound effects: short synthesised sounds for the games' events.
//
// Each is a mono 44.1 kHz sound, peaking at -3 dBFS or lower (ticks and taps
// are quieter, being frequent), written as packaged/Sfx/<name>.wav, i.e. the
// resource "Sfx/<name>". The table in sfx.cpp says what each is for.
#pragma once

#include <span>
#include <string_view>

#include "audio_buffer.hpp"

namespace contentgen::audio {

struct SoundEffect {
  std::string_view name;
  std::string_view use;
  Audio (*make)();
};

std::span<const SoundEffect> sound_effects();

}  // namespace contentgen::audio
