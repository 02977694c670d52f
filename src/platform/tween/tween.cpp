/*
 * Turns each typed call into a `TweenDef` and hands it to the `TweenSystem` of the target's
 * engine, returning the handle that system gives. The wrappers differ in the channel, the motion
 * and how the end value is packed into lanes; nothing is animated or stored here. Cancelling goes
 * to the same system by target.
 */
#include "platform/tween/tween.hpp"

#include "platform/engine/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform::tween {
namespace {
// Fills in `target` for every wrapper, so a definition passed in need not set it.
TweenHandle add(Component& target, TweenDef def) {
  def.target = &target;
  return target.engine().system<TweenSystem>().add(std::move(def));
}

// Fields not named here keep the defaults of `TweenDef`. Designated initializers must follow the
// order in which it declares its fields.
TweenHandle start(Component& target, TweenChannel channel, TweenLanes to, float seconds) {
  return add(target, {.channel = channel, .to = to, .seconds = seconds});
}

// A shake has no destination, so its strength travels in the `to` lanes.
TweenHandle start_shake(Component& target, TweenChannel channel, TweenLanes strength, float seconds, int vibrato) {
  return add(target, {.channel = channel,
                      .motion = TweenMotion::Shake,
                      .to = strength,
                      .seconds = seconds,
                      .ease = Ease::Linear,
                      .vibrato = vibrato});
}
}  // namespace

TweenHandle move(Transform& t, Vec3 to, float s) { return start(t, TweenChannel::Position, to_lanes(to), s); }
TweenHandle move_anchored(RectTransform& t, Vec2 to, float s) {
  return start(t, TweenChannel::AnchoredPosition, to_lanes(to), s);
}
TweenHandle size(RectTransform& t, Vec2 to, float s) { return start(t, TweenChannel::SizeDelta, to_lanes(to), s); }
// The argument's type picks the channel: `RectTransform` and `Transform` scales are separate
// channels, as are their rotations below.
TweenHandle scale(RectTransform& t, Vec3 to, float s) { return start(t, TweenChannel::RectScale, to_lanes(to), s); }
TweenHandle scale(Transform& t, Vec3 to, float s) { return start(t, TweenChannel::TransformScale, to_lanes(to), s); }
TweenHandle rotate(RectTransform& t, Vec3 to, float s) { return start(t, TweenChannel::RectRotation, to_lanes(to), s); }
TweenHandle rotate(Transform& t, Vec3 to, float s) {
  return start(t, TweenChannel::TransformRotation, to_lanes(to), s);
}

// Fading has its own alpha channels, apart from the full colour ones used by `color`.
TweenHandle fade(Image& t, float to, float s) { return start(t, TweenChannel::ImageAlpha, to_lanes(to), s); }
TweenHandle fade(Text& t, float to, float s) { return start(t, TweenChannel::TextAlpha, to_lanes(to), s); }
TweenHandle fade(CanvasGroup& t, float to, float s) { return start(t, TweenChannel::GroupAlpha, to_lanes(to), s); }
TweenHandle color(Image& t, Color to, float s) { return start(t, TweenChannel::ImageColor, to_lanes(to), s); }
TweenHandle color(Text& t, Color to, float s) { return start(t, TweenChannel::TextColor, to_lanes(to), s); }

// Uses the same channel as `move`; only the motion tells the two apart.
TweenHandle shake(Transform& t, Vec3 strength, float s, int vibrato) {
  return start_shake(t, TweenChannel::Position, to_lanes(strength), s, vibrato);
}
TweenHandle shake_anchored(RectTransform& t, Vec2 strength, float s, int vibrato) {
  return start_shake(t, TweenChannel::AnchoredPosition, to_lanes(strength), s, vibrato);
}

// Sets neither channel nor lanes: the final string in `text` is the goal.
TweenHandle type_text(Text& t, std::string to, float s) {
  return add(t, {.motion = TweenMotion::Type, .seconds = s, .text = std::move(to)});
}

// Takes an explicit start value, which the other wrappers leave out, and reports through
// `on_value` rather than a channel. `owner` supplies the engine and is recorded as the target.
TweenHandle value(Component& owner, float from, float to, float s, std::function<void(float)> on_value) {
  return add(owner, {.motion = TweenMotion::Value,
                     .to = to_lanes(to),
                     .from = to_lanes(from),
                     .seconds = s,
                     .on_value = std::move(on_value)});
}

void cancel(Object& target) {
  // Looks the system up and accepts null: without one there is nothing to cancel.
  if (auto* system = target.engine().find_system<TweenSystem>()) system->cancel_on(target);
}

}  // namespace velora::platform::tween
