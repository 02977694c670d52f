/*
 * Simulates small sprites from birth to death on the CPU and paints them as dots. Playing resets
 * the state and emits the burst; each update then feeds the stream, moves and ages the particles,
 * drops the dead ones and may hide the object. Both burst and stream go through emit, which holds
 * the cap on live particles.
 */
#include "platform/world/particle_effect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/world/transform.hpp"
#include "platform/world/world_renderer.hpp"

namespace velora::platform {

ParticleEffect::ParticleEffect(ParticleSettings s) : settings(s) {
  particles_.reserve(static_cast<size_t>(std::max(settings.max_particles, 1)));
}

void ParticleEffect::on_enable() {
  // The base call registers the effect with the world renderer; without it nothing would be drawn.
  WorldDrawable::on_enable();
  if (play_on_enable) play();
}

void ParticleEffect::play() {
  particles_.clear();
  played_ = true;
  elapsed_ = 0;
  stream_debt_ = 0;
  emitting_ = settings.loop || settings.duration > 0;
  emit(settings.burst);
}

void ParticleEffect::emit(int count) {
  Random& rng = engine().random();
  const auto* t = object().get<Transform>();
  const Vec2 origin = t ? t->position().xy() : Vec2{};
  // At the cap the remaining particles are dropped, not queued. A cap of zero or less counts as
  // one.
  const size_t cap = static_cast<size_t>(std::max(settings.max_particles, 1));
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    const float half = settings.spread_degrees / 2;
    const float deg = settings.direction_degrees + rng.range(-half, half);
    const float rad = deg * std::numbers::pi_v<float> / 180.f;
    const float speed = rng.range(settings.speed.x, settings.speed.y);
    particles_.push_back({origin, {std::cos(rad) * speed, std::sin(rad) * speed}, 0, settings.lifetime});
  }
}

void ParticleEffect::update() {
  const float dt = engine().clock().delta();
  if (emitting_) {
    elapsed_ += dt;
    stream_debt_ += settings.rate * dt;
    // Only whole particles are emitted and the fraction carries over. At rate 10 and 0.016 s
    // frames the debt grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps 0.12.
    const int due = static_cast<int>(stream_debt_);
    stream_debt_ -= static_cast<float>(due);
    emit(due);
    if (!settings.loop && elapsed_ >= settings.duration) emitting_ = false;
  }
  // The floor at zero stops strong drag from reversing the motion: drag 30 over 0.05 s would
  // otherwise give -0.5.
  const float keep = std::max(0.f, 1.f - settings.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings.gravity * dt;
    p.velocity = p.velocity * keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (hide_when_done && played_ && !is_playing()) object().set_active(false);
}

void ParticleEffect::draw(WorldPainter& painter) const {
  for (const Particle& p : particles_) {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    Color c = settings.start_color;
    c.a = lerp(settings.start_color.a, settings.end_alpha, life);
    painter.dot(p.position, lerp(settings.size.x, settings.size.y, life), c, settings.sprite);
  }
}

}  // namespace velora::platform
