// Tweens: animate a field of a component towards a value over time.
//
//   tween::move_anchored(rect, {0, 200}, 0.4f).ease(Ease::OutBack).delay(0.1f)
//       .on_complete([this] { ready_ = true; });
//   tween::rotate(card, {0, -90, 0}, 0.2f);   // a card turned edge on
//   auto pulse = tween::scale(icon, {1.2f, 1.2f, 1}, 0.3f).loops(kInfinite, Loop::PingPong);
//   pulse.cancel();
//
// Durations are seconds of game time (see TweenHandle::unscaled); the curve
// is Ease::OutQuad unless set. Every tween starts from the target's value at
// the moment it starts (after its delay), ends with the target (a Ref is
// kept, never a pointer), and can be cancelled through its handle or all at
// once with cancel(object). Positions, sizes and rotations are in the target's
// own units (canvas units for RectTransform, world units for Transform,
// Euler degrees for rotations, interpolated per axis with no wrap-around).
// See tween_system.hpp for timing, loops and faults.
#pragma once

#include <functional>
#include <string>

#include "platform/math/vec.hpp"
#include "platform/tween/tween_system.hpp"

namespace velora::platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace velora::platform

namespace velora::platform::tween {

// World position of a Transform.
TweenHandle move(Transform& target, Vec3 to, float seconds);
// RectTransform::anchored_position.
TweenHandle move_anchored(RectTransform& target, Vec2 to, float seconds);
// RectTransform::size_delta.
TweenHandle size(RectTransform& target, Vec2 to, float seconds);
TweenHandle scale(RectTransform& target, Vec3 to, float seconds);
TweenHandle scale(Transform& target, Vec3 to, float seconds);  // local scale
// Euler degrees; y turns about the vertical axis (card and photo flips).
TweenHandle rotate(RectTransform& target, Vec3 to_degrees, float seconds);
TweenHandle rotate(Transform& target, Vec3 to_degrees, float seconds);  // local rotation

// Colour alpha (0…1) of an Image or Text, or a CanvasGroup's alpha.
TweenHandle fade(Image& target, float to_alpha, float seconds);
TweenHandle fade(Text& target, float to_alpha, float seconds);
TweenHandle fade(CanvasGroup& target, float to_alpha, float seconds);
TweenHandle color(Image& target, Color to, float seconds);
TweenHandle color(Text& target, Color to, float seconds);

// Wobbles the position around where it is and comes back to rest there;
// `strength` is the largest offset per axis, `vibrato` how many times it
// changes direction. The curve defaults to Ease::Linear (the wobble fades out
// on its own).
TweenHandle shake(Transform& target, Vec3 strength, float seconds, int vibrato = 10);
TweenHandle shake_anchored(RectTransform& target, Vec2 strength, float seconds, int vibrato = 10);

// Types the text towards `to`, letter by letter (see text_typing.hpp).
TweenHandle type_text(Text& target, std::string to, float seconds);

// Hands a float running from `from` to `to` to `on_value` every pass; the
// tween lives as long as `owner` (usually the component that made it).
TweenHandle value(Component& owner, float from, float to, float seconds, std::function<void(float)> on_value);

// Ends every tween on any component of `target`, where it is (no on-complete).
void cancel(Object& target);

}  // namespace velora::platform::tween
