/*
 * Turns each call on a source into a VoiceCommand that is applied to the local mirror and sent to
 * the device, so a read straight after a setter sees its effect. The mirror counts in device
 * frames, while the public calls mostly use seconds.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/time/frame_log.hpp"

namespace velora::platform {

AudioSystem& AudioSource::system() const { return engine().system<AudioSystem>(); }

// The voice is acquired on the first command, so a source that is never used holds none.
void AudioSource::command(VoiceCommand c) {
  AudioSystem& audio = system();
  if (!voice_) voice_ = audio.acquire(*this);
  c.voice = *voice_;
  apply_command(mirror_, c);
  audio.send(c);
}

void AudioSource::set_clip(AudioClip clip) {
  command({.kind = VoiceCommand::Kind::SetClip, .clip = clip, .length = system().clip_frames(clip)});
  // The mix gain depends on the clip's name, effects or music, so a new clip can change the volume
  // to send.
  if (system().mix_gain(clip) != applied_gain_) send_volume();
}

void AudioSource::play() {
  frame_log::record("play", mirror_.clip.id);
  command({.kind = VoiceCommand::Kind::Play});
}
// All the commands carry one start number and the group's size, which mark them as a single group.
void AudioSource::play_together(std::span<AudioSource* const> sources) {
  if (sources.empty()) return;
  const uint32_t start = sources.front()->system().next_together();
  for (AudioSource* source : sources) {
    source->command(
        {.kind = VoiceCommand::Kind::Play, .together = start, .together_count = static_cast<uint32_t>(sources.size())});
  }
}

void AudioSource::pause() { command({.kind = VoiceCommand::Kind::Pause}); }
void AudioSource::stop() { command({.kind = VoiceCommand::Kind::Stop}); }

double AudioSource::position() const { return mirror_.position / system().sample_rate(); }

double AudioSource::song_time() const { return voice_ ? system().song_time(*voice_, position()) : position(); }

// At 48000 frames a second, 9 s becomes frame 432000.
void AudioSource::set_position(double seconds) {
  command({.kind = VoiceCommand::Kind::SetPosition, .value = seconds * system().sample_rate()});
}

void AudioSource::set_pitch(float pitch) { command({.kind = VoiceCommand::Kind::SetPitch, .value = pitch}); }
void AudioSource::set_volume(float volume) {
  // std::clamp would let a NaN through.
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.f, 1.f);
  send_volume();
}

// A volume of 0.5 with a mix gain of 0.4 sends 0.2. The gain is remembered so that set_clip can
// tell when it changes.
void AudioSource::send_volume() {
  applied_gain_ = system().mix_gain(mirror_.clip);
  command({.kind = VoiceCommand::Kind::SetVolume, .value = volume_ * applied_gain_});
}
void AudioSource::set_loop(bool loop) { command({.kind = VoiceCommand::Kind::SetLoop, .flag = loop}); }

double AudioSource::length() const { return static_cast<double>(mirror_.length) / system().sample_rate(); }

void AudioSource::on_destroy() {
  if (voice_) system().release(*voice_);
  // The released slot may go to another source, so this one must forget its number.
  voice_.reset();
}

}  // namespace velora::platform
