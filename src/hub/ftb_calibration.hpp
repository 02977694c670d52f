// FTBCalibration: finds how much later than the song clock the player hears
// the music (speakers, headphones: what the song clock cannot know). A click
// plays twice a second; the player taps along on a pad; the median of how
// late the taps fall after their clicks are heard (the clicks' song time,
// which takes the sound card's and server's buffers off already) is
// proposed as the offset, which "Use it" stores ("RhythmOffsetMs",
// milliseconds). The play loop takes it off the
// song time, so orbs meet the catchers when their beat is heard and taps are
// judged against what the player heard.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "hub/tap_clock.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer.hpp"

namespace velora {

class FTBCalibration : public platform::Component {
 public:
  platform::Ref<platform::Object> _Calibration;  // the panel
  platform::Ref<platform::Text> _Proposal;
  platform::Ref<platform::AudioSource> clickPlayer;
  platform::AudioClip clickClip;

  static constexpr std::string_view _KOffset = "RhythmOffsetMs";
  static constexpr double kClickEvery = 0.5;  // seconds
  static constexpr int kTapsNeeded = 8;

  void ClickCalibrate();
  void ClickUseOffset();
  void ClickCloseCalibration();
  // A tap on the pad; `eventTime` is the input event's time.
  void TapAlong(double eventTime);
  // Milliseconds, once enough taps came in.
  std::optional<int> proposal() const { return proposal_; }

 protected:
  void start() override;
  void late_update() override;

 private:
  platform::Sequence ClickTrack();
  void ShowProposal();

  TapClock tapClock_;
  std::vector<double> clicks_;  // unscaled times the clicks are heard
  std::vector<double> lateness_;
  std::optional<int> proposal_;
  platform::SequenceId track_;
  double lastFrame_ = 0;
};

// The pad of the calibration panel.
class FTBTapAlong : public platform::PointerTarget {
 public:
  platform::Ref<FTBCalibration> calibration;
  void on_pointer_down(const platform::PointerEvent& e) override;
};

}  // namespace velora
