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

#include <cstdint>
#include <vector>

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
  platform::Ref<platform::Object> confetti;  // the pieces' parent, over the card
  platform::Ref<platform::RectTransform> card;
  platform::Ref<platform::CanvasGroup> group;  // the whole panel, for its fade in
  platform::Ref<CountUp> score;
  platform::Ref<platform::RectTransform> badge;

  static constexpr float kOpenSeconds = 0.18f;  // unscaled: the card scales and fades in
  static constexpr float kOpenFromScale = 0.9f;
  // It starts from a faint card, not from nothing, and takes taps at once:
  // the card is already in its place, so a quick tap reaches what shows.
  static constexpr float kOpenFromAlpha = 0.25f;
  static constexpr float kFirstPop = 0.15f;   // seconds after the celebration begins
  static constexpr float kPopStep = 0.28f;    // between two stars
  static constexpr float kPopSeconds = 0.3f;  // one star's landing
  // How long an advert asked for may take to come over the panel; the ads
  // object shows it EndGame::kInterstitialDelay after the request.
  static constexpr float kAdvertLeeway = 0.4f;
  static constexpr int kConfettiPieces = 48;
  static constexpr float kConfettiSeconds = 2.2f;

  // The earned stars shrink to nothing, to land when the celebration plays.
  void celebrate(int earned, bool new_best);
  // True from the moment the panel opens until its celebration begins.
  bool waiting() const { return waiting_; }

 protected:
  void on_enable() override;
  void update() override;

 private:
  void open();
  bool advert_coming() const;
  platform::Sequence Play(bool advert);
  void burst();
  float next_unit();  // 0…1, from the panel's own generator: the game's draws stay as they were

  struct Piece {
    platform::Ref<platform::RectTransform> rect;
    platform::Vec2 velocity;
    float spin;
  };
  int earned_ = 0;
  bool new_best_ = false;
  bool pending_ = false;
  bool waiting_ = false;
  std::vector<Piece> pieces_;
  float confetti_left_ = 0;
  uint32_t noise_ = 0x9E3779B9u;
};

}  // namespace velora
