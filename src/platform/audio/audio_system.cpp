#include "platform/audio/audio_system.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_header.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/resources/resources.hpp"

namespace velora::platform {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>()) {
  // The draw phase, not input: a source first used by a tap handler (input
  // phase) makes this system, and must not add a hook to the phase running.
  engine.add_phase_hook(Phase::Draw, [this] { frame(); });
}

AudioSystem::~AudioSystem() = default;

Status AudioSystem::set_device(std::unique_ptr<AudioDevice> device) {
  if (!device) return Error{"no audio device given"};
  if (voices_in_use() > 0) return Error{"sources already hold voices on the current audio device"};
  device_ = std::move(device);
  apply_master();
  // Only released slots can be left here. Dropping them restarts the sequences at 0, which is what
  // a device reports for a voice it was never told about.
  slots_.clear();
  free_.clear();
  return Status::success();
}

size_t AudioSystem::voices_in_use() const { return slots_.size() - free_.size(); }

AudioClip AudioSystem::open_file(const std::filesystem::path& file, const ClipHeader& header) {
  const AudioClip clip{engine_.resources().add_file(file, ResourceKind::Audio)};
  if (clip.id >= clip_frames_.size()) clip_frames_.resize(clip.id + 1);
  clip_frames_[clip.id] = header.frames_at(sample_rate());
  return clip;
}

int64_t AudioSystem::clip_frames(AudioClip clip) {
  if (!clip) return 0;
  if (clip.id >= clip_frames_.size()) clip_frames_.resize(clip.id + 1);
  std::optional<int64_t>& known = clip_frames_[clip.id];
  if (!known) {
    // Stored before the file is read, so a clip that fails counts as 0 from then on and is warned
    // about once.
    known = 0;
    if (const auto* file = engine_.resources().file_of(clip)) {
      auto header = read_clip_header(*file);
      if (header) known = header->frames_at(sample_rate());
      else spdlog::warn("audio clip '{}' cannot be played: {}", engine_.resources().name_of(clip), header.error());
    }
  }
  return *known;
}

uint32_t AudioSystem::acquire(AudioSource& source) {
  uint32_t voice;
  if (!free_.empty()) {
    voice = free_.back();
    free_.pop_back();
  } else {
    voice = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[voice].source = &source;
  slots_[voice].used = true;
  // Clears what an earlier holder left on the voice. The slot's sequence runs on across holders,
  // so a report from before the reset does not match.
  send({.kind = VoiceCommand::Kind::Reset, .voice = voice});
  return voice;
}

void AudioSystem::release(uint32_t voice) {
  // Releasing a voice twice would list it twice in free_ and give it to two sources.
  if (voice >= slots_.size() || !slots_[voice].used) return;
  send({.kind = VoiceCommand::Kind::Reset, .voice = voice});  // silences it
  slots_[voice].source.reset();
  slots_[voice].used = false;
  free_.push_back(voice);
}

void AudioSystem::set_master_volume(float volume) {
  if (!std::isfinite(volume)) return;
  master_volume_ = std::clamp(volume, 0.f, 1.f);
  apply_master();
}

void AudioSystem::apply_master() { device_->set_master_volume(muted_ ? 0.f : master_volume_ * fade_); }

void AudioSystem::set_mix(float music, float effects, bool muted) {
  // A level that is not finite counts as full volume.
  auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; };
  music_ = level(music);
  effects_ = level(effects);
  muted_ = muted;
  apply_master();
  for (Slot& slot : slots_) {
    // Sources without a voice are not reached here; set_clip() compares gains and catches up for
    // them.
    if (AudioSource* source = slot.source.get()) source->send_volume();
  }
}

float AudioSystem::mix_gain(AudioClip clip) const {
  if (!clip) return music_;
  return engine_.resources().name_of(clip).starts_with("Sfx/") ? effects_ : music_;
}

void AudioSystem::fade_out_and_pause() {
  // A second call during the fade would replace the saved positions with later ones.
  if (pausing_) return;
  pausing_ = true;
  // Where each playing source stands as the fade begins: it resumes there,
  // so the faded-out moment is heard again and a song stays in step with
  // a game whose clock stopped at once.
  fade_from_.clear();
  for (Slot& slot : slots_) {
    AudioSource* source = slot.source.get();
    if (source && source->is_playing()) fade_from_.push_back({source, source->position()});
  }
}

void AudioSystem::resume() {
  if (!pausing_) return;
  pausing_ = false;
  for (const Paused& paused : paused_sources_) {
    AudioSource* source = paused.source.get();
    if (!source) continue;
    source->set_position(paused.position);
    source->play();
  }
  // Back before the fade ended: those still play, ahead of a game clock that
  // stopped at once, and go back to where the fade began as well.
  for (const Paused& fading : fade_from_) {
    AudioSource* source = fading.source.get();
    if (source && source->is_playing()) source->set_position(fading.position);
  }
  paused_sources_.clear();
  fade_from_.clear();
}

double AudioSystem::song_time(uint32_t voice, double mirror_seconds) {
  if (voice >= slots_.size() || device_->report(voice).applied_sequence != slots_[voice].sequence) {
    return mirror_seconds;
  }
  return device_->song_time(voice);
}

void AudioSystem::send(VoiceCommand command) {
  // Counted up before use, so a slot's first command is 1 and differs from the 0 of an untouched
  // voice.
  command.sequence = ++slots_[command.voice].sequence;
  device_->submit(command);
}

void AudioSystem::frame() {
  const float target = pausing_ ? 0.f : 1.f;
  if (fade_ != target) {
    // Unscaled time keeps the fade moving when the game clock is stopped. A frame of 0.05 s moves
    // it by 0.05 / 0.25 = 0.2, so five such frames complete it.
    const float step = static_cast<float>(engine_.clock().unscaled_delta() / kFocusFade);
    // The limits make the fade land exactly on 0 or 1, which the exact comparisons around this
    // line depend on.
    fade_ = pausing_ ? std::max(0.f, fade_ - step) : std::min(1.f, fade_ + step);
    apply_master();
    if (pausing_ && fade_ == 0.f) {
      for (const Paused& started : fade_from_) {
        AudioSource* source = started.source.get();
        if (!source || !source->is_playing()) continue;  // ended or stopped meanwhile: it stays so
        source->pause();
        // Only sources paused by the fade are kept for resume(), with the position from its
        // beginning.
        paused_sources_.push_back(started);
      }
      fade_from_.clear();
    }
  }
  // Runs after the fade, so its volume and pauses are already submitted, and before the reports
  // are read, so the mirrors get this frame's result from a device that mixes here.
  device_->frame(engine_.clock().unscaled_delta());
  for (uint32_t voice = 0; voice < slots_.size(); ++voice) {
    Slot& slot = slots_[voice];
    AudioSource* source = slot.source.get();
    if (!source) continue;
    const VoiceReport report = device_->report(voice);
    // Until the device has applied everything sent, the mirror knows better.
    if (report.applied_sequence != slot.sequence) continue;
    source->mirror_.position = report.position;
    source->mirror_.state = report.state;
  }
}

}  // namespace velora::platform
