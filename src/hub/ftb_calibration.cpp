#include "hub/ftb_calibration.hpp"

#include <algorithm>
#include <cmath>

#include "core/my_utils.hpp"
#include "platform/time/frame_log.hpp"

namespace velora {

void FTBCalibration::start() { tapClock_ = TapClock(engine().headless()); }

void FTBCalibration::late_update() {
  lastFrame_ = engine().clock().unscaled_time();
  // A click is heard after the device's latency: its heard start, on the
  // frame clock, is now less how much of it the listener has heard.
  if (clickPlayer && clickPlayer->is_playing() && !clicks_.empty()) {
    const double heard = clickPlayer->song_time();
    clicks_.back() = lastFrame_ - heard;
    platform::frame_log::record("click", platform::frame_log::monotonic_seconds() - heard);
  }
}

void FTBCalibration::ClickCalibrate() {
  clicks_.clear();
  lateness_.clear();
  proposal_.reset();
  tapClock_.reset();
  ShowProposal();
  if (_Calibration) _Calibration->set_active(true);
  // A second press would otherwise leave two click loops filling clicks_ at once.
  if (track_) stop(track_);
  track_ = run(ClickTrack());
}

platform::Sequence FTBCalibration::ClickTrack() {
  while (true) {
    if (clickPlayer) {
      clickPlayer->set_clip(clickClip);
      clickPlayer->play();
    }
    clicks_.push_back(engine().clock().unscaled_time());
    co_await platform::wait_realtime(kClickEvery);
  }
}

void FTBCalibration::TapAlong(double eventTime) {
  if (clicks_.empty() || proposal_) return;
  const double at = tapClock_.to_unscaled(eventTime, lastFrame_, engine().clock().unscaled_time());
  // The click this tap answers: the last one started before it, or the next
  // one when the tap comes within a quarter beat ahead of it.
  const auto after = std::upper_bound(clicks_.begin(), clicks_.end(), at);
  // The tap came before the first click, so there is nothing to measure it against.
  if (after == clicks_.begin()) return;
  double late = at - *std::prev(after);
  // With clicks at 10.0 and 10.5, a tap at 10.45 is 0.45 late, above 0.375, so it counts as 0.05
  // early.
  if (late > kClickEvery * 0.75) late -= kClickEvery;
  lateness_.push_back(late);
  if (static_cast<int>(lateness_.size()) < kTapsNeeded) return;
  std::vector<double> sorted = lateness_;
  // Only the middle element needs its sorted place; with eight taps that is index 4, the upper of
  // the two middle ones.
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  proposal_ = static_cast<int>(std::lround(sorted[sorted.size() / 2] * 1000));
  ShowProposal();
}

void FTBCalibration::ShowProposal() {
  if (!_Proposal) return;
  if (proposal_) {
    _Proposal->text = composed_key("Proposed offset: ", *proposal_) + " ms";
  } else {
    const int stored = MyUtils::GetSaveInt(_KOffset, 0);
    _Proposal->text = composed_key("Now: ", stored) + " ms. Tap along with the clicks";
  }
}

void FTBCalibration::ClickUseOffset() {
  if (proposal_) MyUtils::UpdateSaveInt(_KOffset, *proposal_);
  ClickCloseCalibration();
}

void FTBCalibration::ClickCloseCalibration() {
  if (track_) stop(track_);
  track_ = {};
  if (clickPlayer) clickPlayer->stop();
  if (_Calibration) _Calibration->set_active(false);
}

void FTBTapAlong::on_pointer_down(const platform::PointerEvent& e) {
  if (FTBCalibration* c = calibration.get()) c->TapAlong(e.timestamp);
}

}  // namespace velora
