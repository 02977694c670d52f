// ResultsCelebration: what the results panel does when it opens on a score.
// The earned stars pop in one after another, each with a chime a little
// higher than the last; a new best then bursts confetti over the card.
// EndGame tells it what was earned while the panel is still hidden; it plays
// when the panel shows.
#pragma once

#include <cstdint>
#include <vector>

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

  static constexpr float kFirstPop = 0.35f;   // seconds after the panel shows
  static constexpr float kPopStep = 0.28f;    // between two stars
  static constexpr float kPopSeconds = 0.3f;  // one star's pop
  static constexpr int kConfettiPieces = 48;
  static constexpr float kConfettiSeconds = 2.2f;

  // The earned stars shrink to nothing, to pop in when the panel shows.
  void celebrate(int earned, bool new_best);

 protected:
  void on_enable() override;
  void update() override;

 private:
  platform::Sequence Play();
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
  std::vector<Piece> pieces_;
  float confetti_left_ = 0;
  uint32_t noise_ = 0x9E3779B9u;
};

}  // namespace velora
