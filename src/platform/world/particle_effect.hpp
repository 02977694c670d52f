// ParticleEffect: a burst and/or a stream of small sprites that fly out of
// the object's position, age, grow or shrink and fade out.
//
//   ParticleSettings smoke;
//   smoke.start_color = Color::hex(0xEDE7FF);
//   smoke.burst = 14;  smoke.lifetime = 0.6f;  smoke.speed = {0.4f, 1.2f};
//   fx.add<ParticleEffect>(smoke);   // plays each time its object is shown
//
// Particles live in world space: once emitted they no longer follow the
// object. Time is game time. A one-shot effect (not looping) that has
// played, emitted everything and whose particles have all died hides its own
// object when `hide_when_done` is set, which is how a pool knows it is free
// again.
// Particle storage is reserved up front; playing allocates nothing.
#pragma once

#include <vector>

#include "platform/resources/resources.hpp"
#include "platform/world/world_drawable.hpp"

namespace velora::platform {

struct ParticleSettings {
  ImageAsset sprite;  // none: soft round dots
  Color start_color = Color::white();
  float end_alpha = 0;           // the colour's alpha at the end of a life
  float lifetime = 1;            // seconds
  Vec2 speed{0.5f, 1.5f};        // start speed, uniform in [x, y], world units/s
  float direction_degrees = 90;  // centre of the emission cone (90: up)
  float spread_degrees = 360;    // width of the cone
  Vec2 size{0.2f, 0.5f};         // diameter at birth and at death, world units
  float gravity = 0;             // world units/s², pulling down
  float drag = 0;                // fraction of speed lost per second
  int burst = 10;                // emitted at once when played
  float rate = 0;                // emitted per second while the stream runs
  float duration = 0;            // seconds the stream runs
  bool loop = false;             // the stream never ends
  int max_particles = 64;
};

class ParticleEffect : public WorldDrawable {
 public:
  explicit ParticleEffect(ParticleSettings settings = {});

  ParticleSettings settings;
  bool play_on_enable = true;
  bool hide_when_done = true;

  // Starts afresh: clears live particles, emits the burst, starts the stream.
  void play();
  // Ends the stream; live particles finish their lives.
  void stop() { emitting_ = false; }
  int live_count() const { return static_cast<int>(particles_.size()); }
  bool is_playing() const { return emitting_ || !particles_.empty(); }

  void draw(WorldPainter& painter) const override;

 protected:
  void on_enable() override;
  void update() override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, lifetime;
  };
  void emit(int count);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool played_ = false;  // only an effect that has played hides itself when done
  float elapsed_ = 0;
  float stream_debt_ = 0;  // fraction of a particle owed by the stream
};

}  // namespace velora::platform
