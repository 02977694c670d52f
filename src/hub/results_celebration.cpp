#include "hub/results_celebration.hpp"

#include <algorithm>

#include "core/my_common.hpp"
#include "core/sound_board.hpp"
#include "platform/engine/object.hpp"
#include "platform/services/ads_provider.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
using platform::Vec2;

namespace {
constexpr float kGravity = -2600;  // canvas units a second, squared
constexpr platform::Color kPieceColours[] = {theme::kAccent, theme::kSecondary, theme::kPrimary, theme::kGood,
                                             platform::Color::hex(0x3FA9FF)};
}  // namespace

void ResultsCelebration::celebrate(int earned, bool new_best) {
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
  if (platform::RectTransform* b = badge.get(); b && b->object().active_self() && pending_) b->scale = {0, 0, 1};
  if (!pending_) return;
  pending_ = false;
  waiting_ = true;
  run(Play(advert));
}

void ResultsCelebration::open() {
  play_sound(engine(), Cue::Results);
  if (platform::CanvasGroup* g = group.get()) {
    g->alpha = kOpenFromAlpha;
    platform::tween::fade(*g, 1, kOpenSeconds).unscaled();
  }
  if (platform::RectTransform* c = card.get()) {
    c->scale = {kOpenFromScale, kOpenFromScale, 1};
    platform::tween::scale(*c, {1, 1, 1}, kOpenSeconds).ease(platform::Ease::OutBack).unscaled();
  }
}

// The panel asks for an interstitial whenever the ads object is there; one
// comes when the provider has one ready.
bool ResultsCelebration::advert_coming() const {
  const auto* provider = engine().find_system<platform::AdsProvider>();
  return provider && provider->interstitial_ready() && engine().find(MyCommon::_AdObjectName);
}

platform::Sequence ResultsCelebration::Play(bool advert) {
  co_await platform::wait(kOpenSeconds);
  if (advert) {
    auto* provider = engine().find_system<platform::AdsProvider>();
    const double asked = engine().clock().unscaled_time();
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
      sound->set_pitch(1.f + 0.12f * static_cast<float>(i));
      sound->play();
    }
    co_await platform::wait(kPopStep);
  }
  if (platform::RectTransform* b = badge.get(); b && b->object().active_self()) {
    platform::tween::scale(*b, {1, 1, 1}, kPopSeconds).ease(platform::Ease::OutBack);
    play_sound(engine(), Cue::MissionBadge);
    co_await platform::wait(kPopStep);
  }
  if (new_best_) {
    play_sound(engine(), Cue::NewBest);
    burst();
  }
}

float ResultsCelebration::next_unit() {
  noise_ = noise_ * 1664525u + 1013904223u;
  return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 24);
}

void ResultsCelebration::burst() {
  platform::Object* parent = confetti.get();
  if (!parent) return;
  for (int i = 0; i < kConfettiPieces; ++i) {
    const platform::Color colour = kPieceColours[i % std::size(kPieceColours)];
    const Vec2 from{(next_unit() - 0.5f) * 700, 320 + next_unit() * 200};
    platform::Image& piece = platform::ui::image(*parent, "Piece", platform::Place::center(from, {18, 30}), colour);
    piece.raycast_target = false;
    pieces_.push_back({piece.object().get<platform::RectTransform>(),
                       {(next_unit() - 0.5f) * 1400, 700 + next_unit() * 900},
                       (next_unit() - 0.5f) * 900});
  }
  confetti_left_ = kConfettiSeconds;
}

void ResultsCelebration::update() {
  if (pieces_.empty()) return;
  const float dt = engine().clock().delta();
  confetti_left_ -= dt;
  for (Piece& p : pieces_) {
    platform::RectTransform* rect = p.rect.get();
    if (!rect) continue;
    p.velocity.y += kGravity * dt;
    rect->anchored_position = rect->anchored_position + p.velocity * dt;
    rect->rotation.z += p.spin * dt;
  }
  if (confetti_left_ > 0) return;
  for (Piece& p : pieces_) {
    if (platform::RectTransform* rect = p.rect.get()) engine().destroy(&rect->object());
  }
  pieces_.clear();
}

}  // namespace velora
