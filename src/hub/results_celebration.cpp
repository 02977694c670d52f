/*
 * Plays the opening of the results panel and, when a result was handed over, its celebration.
 * celebrate() stores the result and shrinks the earned stars, and has to run before the panel is
 * enabled. on_enable() opens the card and, if a result is pending, uses it up and starts Play(), a
 * coroutine that steps through score, stars, badge and confetti. Enabling the panel again without
 * a new result only opens the card.
 */
#include "hub/results_celebration.hpp"

#include <algorithm>

#include "ads/ads_provider.hpp"
#include "core/my_common.hpp"
#include "core/sound_board.hpp"
#include "platform/engine/object.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/tween/tween.hpp"

namespace velora {

void ResultsCelebration::celebrate(int earned, bool new_best) {
  // Kept within the stars there are, since the loops index with it: with three stars, 5 becomes 3
  // and -1 becomes 0.
  earned_ = std::clamp(earned, 0, static_cast<int>(stars.size()));
  new_best_ = new_best;
  pending_ = true;
  for (int i = 0; i < earned_; ++i) {
    if (platform::RectTransform* star = stars[static_cast<size_t>(i)].get()) star->scale = {0, 0, 1};
  }
}

void ResultsCelebration::on_enable() {
  open();
  const bool advert = advert_coming();
  // Shrunk only when a celebration is pending, because Play() is what brings the badge back to
  // full size.
  if (platform::RectTransform* b = badge.get(); b && b->object().active_self() && pending_) b->scale = {0, 0, 1};
  if (!pending_) return;
  pending_ = false;
  waiting_ = true;
  run(Play(advert));
}

void ResultsCelebration::open() {
  play_sound(engine(), Cue::Results);
  if (platform::RectTransform* c = card.get()) {
    platform::ui::pop_in(object(), c->object(), {.seconds = kOpenSeconds, .from_alpha = kOpenFromAlpha});
  }
}

// The panel asks for an interstitial whenever the ads object is there; one
// comes when the provider has one ready.
bool ResultsCelebration::advert_coming() const {
  const auto* provider = engine().find_system<AdsProvider>();
  return provider && provider->interstitial_ready() && engine().find(MyCommon::_AdObjectName);
}

platform::Sequence ResultsCelebration::Play(bool advert) {
  co_await platform::wait(kOpenSeconds);
  if (advert) {
    auto* provider = engine().find_system<AdsProvider>();
    const double asked = engine().clock().unscaled_time();
    // Ends when the advert shows or after 0.6 s of unscaled time, so one that never comes cannot
    // hold up the celebration. In that case the next wait finds nothing showing and passes at
    // once.
    co_await platform::until([this, provider, asked] {
      return provider->showing() || engine().clock().unscaled_time() - asked > kAdvertLeeway;
    });
    co_await platform::until([provider] { return !provider->showing(); });
  }
  waiting_ = false;
  if (CountUp* count = score.get()) count->count();
  co_await platform::wait(kFirstPop);
  for (int i = 0; i < earned_; ++i) {
    if (platform::RectTransform* star = stars[static_cast<size_t>(i)].get()) {
      platform::tween::scale(*star, {1, 1, 1}, kPopSeconds).ease(platform::Ease::OutBack);
    }
    if (platform::AudioSource* sound = chime.get()) {
      sound->stop();
      // The pitch goes 1, 1.12, 1.24 from star to star. Stopping first makes the chime start over,
      // as one source serves them all.
      sound->set_pitch(1.f + 0.12f * static_cast<float>(i));
      sound->play();
    }
    // Slightly shorter than a landing (0.28 s against 0.3 s), so the next star sets off just
    // before this one has settled.
    co_await platform::wait(kPopStep);
  }
  if (platform::RectTransform* b = badge.get(); b && b->object().active_self()) {
    platform::tween::scale(*b, {1, 1, 1}, kPopSeconds).ease(platform::Ease::OutBack);
    play_sound(engine(), Cue::MissionBadge);
    co_await platform::wait(kPopStep);
  }
  if (new_best_) {
    play_sound(engine(), Cue::NewBest);
    if (Confetti* paper = confetti.get()) paper->burst();
  }
}

}  // namespace velora
