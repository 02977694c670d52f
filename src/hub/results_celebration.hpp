// ResultsCelebration: what the results panel does when it opens. The card
// scales and fades in; on a score, the score counts up, the earned stars
// land one after another, each with a chime a little higher than the last,
// the daily-mission badge pops up when it shows, and a new best bursts
// confetti over the card with its own sound.
//
// The interstitial that the panel asks for comes over it a moment after it
// opens. When one is on its way, the celebration waits for it to close, so
// the player sees it; with none coming, it plays as soon as the card is in.
// EndGame tells it what was earned while the panel is still hidden; it plays
// when the panel shows.
#pragma once

#include <vector>

#include "hub/confetti.hpp"
#include "hub/count_up.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class ResultsCelebration : public platform::Component {
 public:
  std::vector<platform::Ref<platform::RectTransform>> stars;  // in earning order
  platform::Ref<platform::AudioSource> chime;
  platform::Ref<Confetti> confetti;             // over the card
  platform::Ref<platform::RectTransform> card;  // scales in, as the panel it is on fades in
  platform::Ref<CountUp> score;
  platform::Ref<platform::RectTransform> badge;

  static constexpr float kOpenSeconds = 0.18f;  // unscaled: the card scales and fades in
  // It starts from a faint card, not from nothing, and takes taps at once:
  // the card is already in its place, so a quick tap reaches what shows.
  static constexpr float kOpenFromAlpha = 0.25f;
  static constexpr float kFirstPop = 0.15f;   // seconds after the celebration begins
  static constexpr float kPopStep = 0.28f;    // between two stars
  static constexpr float kPopSeconds = 0.3f;  // one star's landing
  // How long an advert asked for may take to come over the panel: the
  // results panel asks for it 0.2 s ahead, the rhythm game's end card 0.4 s.
  static constexpr float kAdvertLeeway = 0.6f;
  static constexpr float kConfettiSeconds = Confetti::kSeconds;

  // The earned stars shrink to nothing, to land when the celebration plays.
  void celebrate(int earned, bool new_best);
  // True from the moment the panel opens until its celebration begins.
  bool waiting() const { return waiting_; }

 protected:
  void on_enable() override;

 private:
  void open();
  bool advert_coming() const;
  platform::Sequence Play(bool advert);

  int earned_ = 0;
  bool new_best_ = false;
  bool pending_ = false;
  bool waiting_ = false;
};

}  // namespace velora
