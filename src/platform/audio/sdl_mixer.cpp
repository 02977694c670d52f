#include "platform/audio/sdl_mixer.hpp"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/time/frame_log.hpp"

namespace velora::platform {
namespace {
double now_seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The clamp comes first, so the power of two stays within 64 to 8192 and fits SDL's 16-bit field:
// 500 becomes 512, and 10 becomes 64.
int buffer_size(int asked) {
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(asked, 64, 8192))));
}

void SDLCALL audio_callback(void* target, Uint8* stream, int bytes) {
  // One stereo frame is two floats, 8 bytes, so 4096 bytes are 512 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  (*static_cast<SdlMixer**>(target))->render(reinterpret_cast<float*>(stream), frames);
}

// SDL_AUDIODRIVER asks for SDL's PulseAudio driver, or for none.
bool pulse_wanted() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return !driver || !*driver || std::strcmp(driver, "pulseaudio") == 0;
}

// Runs while the constructor initialises core_, so storages_ has to be declared before core_ in
// the class.
std::span<MixerVoice> first_storage(std::vector<std::unique_ptr<MixerVoice[]>>& storages, uint32_t capacity) {
  storages.push_back(std::make_unique<MixerVoice[]>(capacity));
  return {storages.back().get(), capacity};
}
}  // namespace

SdlMixer::SdlMixer(const Resources& resources, const MixerDef& def, int rate, int buffer_frames)
    : rate_(rate),
      buffer_frames_(buffer_frames),
      calibration_(std::isfinite(def.calibration) ? def.calibration : 0),
      clock_(def.clock ? def.clock : now_seconds),
      clips_(resources, rate, def.clip_budget_bytes),
      capacity_sent_(kFirstCapacity),
      core_(first_storage(storages_, kFirstCapacity)) {}

std::unique_ptr<SdlMixer> SdlMixer::open(const Resources& resources, const MixerDef& def) {
  // The device may give another rate on the first opening; the mixer is made
  // for the rate asked and SDL converts, so a device opened later fits too.
  const int rate = def.sample_rate > 0 ? def.sample_rate : kDeviceRate;
  std::unique_ptr<SdlMixer> mixer(new SdlMixer(resources, def, rate, buffer_size(def.buffer_frames)));
  mixer->callback_target_ = std::make_unique<SdlMixer*>(mixer.get());
  mixer->wants_device_ = true;
  mixer->scratch_.resize(static_cast<size_t>(mixer->buffer_frames_) * 2);
  if (auto opened = mixer->open_device(); !opened) {
    spdlog::warn("{}; playing silently until a device comes", opened.error());
    mixer->silent_since_ = mixer->clock_();
    mixer->next_try_ = mixer->silent_since_ + kRetrySeconds;
  }
  return mixer;
}

Status SdlMixer::open_device() {
  if (!pulse_wanted()) return open_sdl_device();
  auto pulse = PulseOutput::connect(
      {.rate = rate_, .buffer_frames = buffer_frames_, .render = [this](float* out, int frames, double heard_after) {
         render(out, frames, heard_after);
       }});
  // No server at all: SDL may still find another way out. A server without
  // an output is left alone until it has one (SDL's PulseAudio driver,
  // started against such a server, crashes).
  if (!pulse) return open_sdl_device();
  if (Status started = (*pulse)->start(); !started) return Error{started.error()};
  pulse_ = std::move(*pulse);
  spdlog::info("audio: a stream on {} at {} Hz, {} frames a buffer", pulse_->server(), rate_, buffer_frames_);
  return Status::success();
}

Status SdlMixer::open_sdl_device() {
  const bool started = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{std::string("no audio: ") + SDL_GetError()};
  // A driver that lists no output at all would only fail noisily on opening;
  // -1 means it cannot list them, and the default device may still open. A
  // driver that was running stays so: its server is there, without an
  // output for now (starting SDL's PulseAudio driver afresh against a server
  // without a default output crashes it).
  if (SDL_GetNumAudioDevices(0) == 0) {
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string reason = std::string("no audio output device (") + (driver ? driver : "no driver") + ")";
    if (!started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{reason};
  }
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(buffer_frames_);
  want.callback = audio_callback;
  want.userdata = callback_target_.get();
  SDL_AudioSpec have{};
  // Opened paused: the main thread may still be mixing until it lets go.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    // Listed yet not opened: the driver's own link to its server may have
    // died with the server, so the next try starts SDL's audio afresh.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{"no audio device: " + reason};
  }
  device_ = id;
  SDL_PauseAudioDevice(id, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  spdlog::info("audio: {} at {} Hz, {} frames a buffer", driver ? driver : "a device", have.freq, have.samples);
  return Status::success();
}

void SdlMixer::close_device() {
  if (pulse_) spdlog::info("audio: the stream ran dry {} times", pulse_->underruns());
  pulse_.reset();  // waits for a request under way
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback under way
  device_ = 0;
}

SdlMixer::~SdlMixer() {
  close_device();
  if (wants_device_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::watch_device() {
  if (!wants_device_) return;
  const double now = clock_();
  if (has_device()) {
    if (pulse_ ? pulse_->playing() : SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return;
    spdlog::warn("audio: the output device went away; playing silently until a device comes");
    close_device();
    silent_since_ = now;
    silent_frames_ = 0;
    next_try_ = now + kRetrySeconds;
    return;
  }
  if (now < next_try_) return;
  next_try_ = now + kRetrySeconds;
  if (open_device()) return;  // the callback mixes from here on
}

void SdlMixer::mix_silently() {
  if (!wants_device_ || has_device()) return;
  const auto due = static_cast<int64_t>((clock_() - silent_since_) * rate_);
  // After a stall the clocks jump rather than mix the lost time in one frame.
  const int64_t most = static_cast<int64_t>(rate_) / 4;
  if (due - silent_frames_ > most) silent_frames_ = due - most;
  while (silent_frames_ + buffer_frames_ <= due) {
    render(scratch_.data(), buffer_frames_);
    silent_frames_ += buffer_frames_;
  }
}

std::unique_ptr<SdlMixer> SdlMixer::offline(const Resources& resources, const MixerDef& def) {
  const int rate = def.sample_rate > 0 ? def.sample_rate : kDeviceRate;
  return std::unique_ptr<SdlMixer>(new SdlMixer(resources, def, rate, buffer_size(def.buffer_frames)));
}

SdlMixer::VoiceSide& SdlMixer::side(uint32_t voice) {
  if (voice >= sides_.size()) sides_.resize(voice + 1);
  return sides_[voice];
}

void SdlMixer::submit(const VoiceCommand& c) {
  using Kind = VoiceCommand::Kind;
  VoiceSide& s = side(c.voice);
  if (c.kind == Kind::Reset) {  // a source gone or new: nothing it waited for matters
    s.held.clear();
    s.song.reset();
    forward(c, nullptr);
    return;
  }
  if (c.kind == Kind::SetClip) {
    const MixerClips::Lookup found = clips_.find(c.clip);
    // A ready clip still waits if earlier commands are held, since overtaking them would change
    // the voice's order.
    if (s.held.empty() && found.ready) {
      forward(c, found.samples);
      return;
    }
  } else if (s.held.empty()) {
    forward(c, nullptr);
    return;
  }
  // Reached by a clip not yet decoded, or by whatever follows one on the same voice, such as a
  // play sent right after it.
  s.held.push_back(c);
}

void SdlMixer::forward(const VoiceCommand& c, const DecodedClip* samples) {
  using Kind = VoiceCommand::Kind;
  VoiceSide& s = side(c.voice);
  if (c.kind == Kind::Reset || c.kind == Kind::SetClip) {
    const AudioClip now_on = c.kind == Kind::SetClip ? c.clip : AudioClip{};
    // Holding the new clip before dropping the old keeps the count above zero when both are the
    // same, so the clip does not look unused.
    clips_.hold(now_on);
    clips_.drop(s.clip);
    s.clip = now_on;
  }
  // Capacity at least doubles: from 64, voice 64 asks for 128, while voice 200 asks for 201. Grow
  // is queued ahead of the command that needs the slot.
  if (c.voice >= capacity_sent_) {
    const uint32_t capacity = std::max(capacity_sent_ * 2, c.voice + 1);
    storages_.push_back(std::make_unique<MixerVoice[]>(capacity));
    push({.kind = MixerMessage::Kind::Grow, .storage = storages_.back().get(), .capacity = capacity});
    capacity_sent_ = capacity;
    ++returns_due_;
  }
  push({.kind = MixerMessage::Kind::Voice, .command = c, .clip = samples});
}

void SdlMixer::push(const MixerMessage& m) {
  // Once anything waits in the overflow, later messages line up behind it even if the queue has
  // room again, which keeps them in order.
  if (!overflow_.empty() || !commands_.push(m)) overflow_.push_back(m);
}

void SdlMixer::flush_overflow() {
  while (!overflow_.empty() && commands_.push(overflow_.front())) overflow_.pop_front();
}

void SdlMixer::frame(double) {
  watch_device();
  flush_overflow();
  mix_silently();
  while (auto back = returns_.pop()) {
    if (back->clip) retiring_.erase(back->clip);
    if (back->storage) {
      std::erase_if(storages_, [&](const auto& s) { return s.get() == back->storage; });
    }
    --returns_due_;
  }
  take_reports();
  if (clips_.collect_decoded()) release_held();
  retire_unused();
}

void SdlMixer::take_reports() {
  double heard_after = -1;
  while (auto r = reports_.pop()) {
    heard_after = r->heard_after;
    VoiceSide& s = side(r->voice);
    s.last = r->report;
    if (!s.song) s.song.emplace(calibration_, rate_);
    const bool jumped = std::fabs(r->buffer_start - s.reported_end) > 1e-3;
    s.song->on_mixed(r->buffer_start, r->pitch, r->played, jumped, r->mixed_at, r->heard_after);
    s.reported_end = r->report.position;
  }
  if (heard_after >= 0) frame_log::record("latency", heard_after);
}

void SdlMixer::release_held() {
  for (uint32_t voice = 0; voice < sides_.size(); ++voice) {
    // This reference survives forward(), because a held command names its own voice and so side()
    // does not resize the vector.
    std::vector<VoiceCommand>& held = sides_[voice].held;
    size_t sent = 0;
    for (; sent < held.size(); ++sent) {
      const VoiceCommand& c = held[sent];
      const DecodedClip* samples = nullptr;
      if (c.kind == VoiceCommand::Kind::SetClip) {
        const MixerClips::Lookup found = clips_.find(c.clip);
        // The first clip still decoding stops the voice; the commands before it have gone, and it
        // waits with all those after it.
        if (!found.ready) break;
        samples = found.samples;
      }
      forward(c, samples);
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(sent));
  }
}

void SdlMixer::retire_unused() {
  // Room is kept for every Grow that may still come back.
  const size_t room = kReturnCapacity / 2 > returns_due_ ? kReturnCapacity / 2 - returns_due_ : 0;
  for (auto& clip : clips_.take_retired(room)) {
    push({.kind = MixerMessage::Kind::Retire, .clip = clip.get()});
    ++returns_due_;
    const DecodedClip* key = clip.get();
    // Ownership moves here so the samples outlive any use by the callback until it returns the
    // pointer.
    retiring_.emplace(key, std::move(clip));
  }
}

VoiceReport SdlMixer::report(uint32_t voice) const {
  return voice < sides_.size() ? sides_[voice].last : VoiceReport{};
}

double SdlMixer::song_time(uint32_t voice) {
  VoiceSide& s = side(voice);
  // No report has arrived since the start or the last reset, so the estimate falls back to the
  // last known position.
  if (!s.song) return s.last.position / rate_ - calibration_;
  return s.song->seconds(clock_());
}

void SdlMixer::set_master_volume(float volume) { push({.kind = MixerMessage::Kind::Master, .volume = volume}); }

void SdlMixer::finish_decoding() {
  clips_.wait_idle();
  // One frame collects the finished decodes and forwards the commands that waited for them.
  frame(0);
}

void SdlMixer::render(float* out, int frames, double heard_after) {
  MixerReturn back;
  while (auto m = commands_.pop()) {
    if (core_.apply(*m, back)) returns_.push(back);  // the main thread keeps room for it
  }
  core_.mix(out, frames);
  const double mixed_at = clock_();
  for (uint32_t i = 0; i < core_.voices().size(); ++i) {
    MixerVoice& v = core_.voices()[i];
    if (!v.unreported) continue;
    const Report r{i, core_.report(i), v.buffer_start, v.voice.pitch, v.played_buffer, mixed_at, heard_after};
    if (reports_.push(r)) v.unreported = false;  // else it goes with the next buffer
  }
}

}  // namespace velora::platform
