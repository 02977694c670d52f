// AudioSource: plays clips on its object; an object may carry several.
//
//   auto& player = object().add<AudioSource>();
//   player.set_clip(engine().resources().audio("Song/s3"));
//   player.set_position(9.0);
//   player.set_pitch(-1);   // backwards from 9 s towards the start
//   player.play();
//
// Every setter takes effect on the source at once: what it reads back
// (position, is_playing, …) is a main-thread mirror that the audio system
// brings up to what the device played once a frame. So "set position and
// pitch, then play" works within one frame. Playback rules (end, loop,
// reverse, stop, pause) are those of voice.hpp. The source plays whether or
// not its object is shown; destroying it stops its sound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/audio/voice.hpp"
#include "platform/engine/component.hpp"
#include "platform/resources/resources.hpp"

namespace velora::platform {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClip clip() const { return mirror_.clip; }
  // Puts the clip on the source, stopped at its start. None, or a clip that
  // cannot be read, has length 0: play() then does nothing.
  void set_clip(AudioClip clip);
  // Plays from the current position (resumes after pause()).
  void play();
  // Plays every source given (at most kMaxTogether) from its position, all
  // starting on the same device sample once the last of their clips can play.
  static void play_together(std::span<AudioSource* const> sources);
  void pause();
  // Stops and rewinds to the start.
  void stop();
  bool is_playing() const { return mirror_.state == Voice::State::Playing; }

  // Seconds into the clip; set_position clamps to 0…length().
  double position() const;
  void set_position(double seconds);
  // Seconds of the clip that the listener hears now, for rhythm sync: on the
  // sound card the mixed position less the output latency and the
  // audio_calibration setting, smoothed so that it never runs backwards
  // while playing; position() on the null device and while commands are
  // on their way to the device.
  double song_time() const;
  // The playback clock in device frames (kDeviceRate a second): the rhythm clock.
  int64_t position_frames() const { return static_cast<int64_t>(mirror_.position); }
  // 1 is normal speed, 2 twice as fast (and an octave up), negative backwards.
  float pitch() const { return mirror_.pitch; }
  void set_pitch(float pitch);
  // The source's own volume, 0…1; it plays at that times the player's mix
  // for its clip (AudioSystem::set_mix).
  float volume() const { return volume_; }
  void set_volume(float volume);
  bool loop() const { return mirror_.loop; }
  void set_loop(bool loop);
  // Length of the clip in seconds; 0 without a playable clip.
  double length() const;

 protected:
  void on_destroy() override;

 private:
  friend class AudioSystem;
  AudioSystem& system() const;
  void command(VoiceCommand c);
  void send_volume();

  std::optional<uint32_t> voice_;
  Voice mirror_;
  float volume_ = 1;
  float applied_gain_ = 1;  // the mix gain in the volume last sent
};

}  // namespace velora::platform
