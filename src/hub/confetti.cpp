/*
 * Makes a burst of paper pieces and moves them by hand each frame. burst creates the images and
 * records a velocity and a spin for each; update applies gravity until left_ runs out, then
 * destroys the pieces and empties the list, after which it returns at once.
 */
#include "hub/confetti.hpp"

#include "platform/engine/object.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
using platform::Vec2;

namespace {
constexpr float kGravity = -2600;  // canvas units a second, squared
constexpr platform::Color kPieceColours[] = {theme::kAccent, theme::kSecondary, theme::kPrimary, theme::kGood,
                                             platform::Color::hex(0x3FA9FF)};
}  // namespace

// The unsigned arithmetic wraps modulo 2^32 by design. Dropping the low 8 bits leaves 24, which a
// float holds exactly, so the result can be 0 but stays below 1.
float Confetti::next_unit() {
  noise_ = noise_ * 1664525u + 1013904223u;
  return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 24);
}

void Confetti::burst() {
  for (int i = 0; i < kPieces; ++i) {
    const platform::Color colour = kPieceColours[i % std::size(kPieceColours)];
    const Vec2 from{(next_unit() - 0.5f) * 700, 320 + next_unit() * 200};
    platform::Image& piece = platform::ui::image(object(), "Piece", platform::Place::center(from, {18, 30}), colour);
    piece.raycast_target = false;
    pieces_.push_back({piece.object().get<platform::RectTransform>(),
                       {(next_unit() - 0.5f) * 1400, 700 + next_unit() * 900},
                       (next_unit() - 0.5f) * 900});
  }
  // A burst during another adds its pieces to the list and restarts the time for all of them.
  left_ = kSeconds;
}

void Confetti::update() {
  if (pieces_.empty()) return;
  const float dt = engine().clock().delta();
  left_ -= dt;
  for (Piece& p : pieces_) {
    platform::RectTransform* rect = p.rect.get();
    // A piece destroyed elsewhere leaves an empty reference, which is skipped here and below.
    if (!rect) continue;
    p.velocity.y += kGravity * dt;
    rect->anchored_position = rect->anchored_position + p.velocity * dt;
    rect->rotation.z += p.spin * dt;
  }
  if (left_ > 0) return;
  for (Piece& p : pieces_) {
    if (platform::RectTransform* rect = p.rect.get()) engine().destroy(&rect->object());
  }
  pieces_.clear();
}

}  // namespace velora
