// Confetti: a burst of coloured paper over a card, for a new best. The
// pieces are made under this component's object when it bursts, fly up,
// spin and fall, and are gone after kSeconds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class Confetti : public platform::Component {
 public:
  static constexpr int kPieces = 48;
  static constexpr float kSeconds = 2.2f;

  void burst();

 protected:
  void update() override;

 private:
  float next_unit();  // 0…1, from its own generator: the game's draws stay as they were

  struct Piece {
    platform::Ref<platform::RectTransform> rect;
    platform::Vec2 velocity;
    float spin;
  };
  std::vector<Piece> pieces_;
  float left_ = 0;
  uint32_t noise_ = 0x9E3779B9u;
};

}  // namespace velora
