/*
 * Maps each TweenChannel to one field of one component type through parallel switches: its width
 * in lanes, a read into lanes, a write from lanes, and the field's address. When a tween starts,
 * the runner reads the current value and asks for the address; later it stores through that
 * address, or calls write_channel when the address is null. The switches have to agree on the type
 * and width of a channel, because the lane count given here bounds the raw copy into the field.
 */
#include "platform/tween/tween_channel.hpp"

#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform {
namespace {
Vec2 vec2_of(const TweenLanes& l) { return {l[0], l[1]}; }
Vec3 vec3_of(const TweenLanes& l) { return {l[0], l[1], l[2]}; }
Color color_of(const TweenLanes& l) { return {l[0], l[1], l[2], l[3]}; }

// The casts have no runtime check, so the channel and the component's real type must already
// match; a mismatch is undefined behaviour.
template <class T>
const T& as(const Component& c) {
  return static_cast<const T&>(c);
}
template <class T>
T& as(Component& c) {
  return static_cast<T&>(c);
}
}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added channel. The return after it covers values outside the enum.
int lane_count(TweenChannel channel) {
  switch (channel) {
    case TweenChannel::AnchoredPosition:
    case TweenChannel::SizeDelta:
      return 2;
    case TweenChannel::Position:
    case TweenChannel::RectScale:
    case TweenChannel::TransformScale:
    case TweenChannel::RectRotation:
    case TweenChannel::TransformRotation:
      return 3;
    case TweenChannel::ImageAlpha:
    case TweenChannel::TextAlpha:
    case TweenChannel::GroupAlpha:
      return 1;
    case TweenChannel::ImageColor:
    case TweenChannel::TextColor:
      return 4;
    // Value motion also uses no channel, but TweenSystem::add gives it one lane itself instead of
    // asking here.
    case TweenChannel::None:
      return 0;
  }
  return 0;
}

// Lanes the channel does not use come back as 0: an anchored position of (30, -40) reads as {30,
// -40, 0, 0}.
TweenLanes read_channel(TweenChannel channel, const Component& c) {
  switch (channel) {
    case TweenChannel::Position:
      return to_lanes(as<Transform>(c).position());
    case TweenChannel::AnchoredPosition:
      return to_lanes(as<RectTransform>(c).anchored_position);
    case TweenChannel::SizeDelta:
      return to_lanes(as<RectTransform>(c).size_delta);
    case TweenChannel::RectScale:
      return to_lanes(as<RectTransform>(c).scale);
    case TweenChannel::TransformScale:
      return to_lanes(as<Transform>(c).local_scale);
    case TweenChannel::RectRotation:
      return to_lanes(as<RectTransform>(c).rotation);
    case TweenChannel::TransformRotation:
      return to_lanes(as<Transform>(c).local_rotation);
    case TweenChannel::ImageAlpha:
      return to_lanes(as<Image>(c).color.a);
    case TweenChannel::TextAlpha:
      return to_lanes(as<Text>(c).color.a);
    case TweenChannel::GroupAlpha:
      return to_lanes(as<CanvasGroup>(c).alpha);
    case TweenChannel::ImageColor:
      return to_lanes(as<Image>(c).color);
    case TweenChannel::TextColor:
      return to_lanes(as<Text>(c).color);
    case TweenChannel::None:
      break;
  }
  return {};
}

void write_channel(TweenChannel channel, Component& c, const TweenLanes& l) {
  switch (channel) {
    case TweenChannel::Position:
      as<Transform>(c).set_position(vec3_of(l));
      break;
    case TweenChannel::AnchoredPosition:
      as<RectTransform>(c).anchored_position = vec2_of(l);
      break;
    case TweenChannel::SizeDelta:
      as<RectTransform>(c).size_delta = vec2_of(l);
      break;
    case TweenChannel::RectScale:
      as<RectTransform>(c).scale = vec3_of(l);
      break;
    case TweenChannel::TransformScale:
      as<Transform>(c).local_scale = vec3_of(l);
      break;
    case TweenChannel::RectRotation:
      as<RectTransform>(c).rotation = vec3_of(l);
      break;
    case TweenChannel::TransformRotation:
      as<Transform>(c).local_rotation = vec3_of(l);
      break;
    // An alpha channel leaves r, g and b alone, while a colour channel writes all four lanes. A
    // fade and a colour tween on the same Image therefore both write its alpha, and the later one
    // in the pass wins.
    case TweenChannel::ImageAlpha:
      as<Image>(c).color.a = l[0];
      break;
    case TweenChannel::TextAlpha:
      as<Text>(c).color.a = l[0];
      break;
    case TweenChannel::GroupAlpha:
      as<CanvasGroup>(c).alpha = l[0];
      break;
    case TweenChannel::ImageColor:
      as<Image>(c).color = color_of(l);
      break;
    case TweenChannel::TextColor:
      as<Text>(c).color = color_of(l);
      break;
    case TweenChannel::None:
      break;
  }
}

// The runner copies floats to this address byte by byte, so a field returned here must hold its
// lanes as consecutive floats in lane order.
void* channel_field(TweenChannel channel, Component& c) {
  switch (channel) {
    case TweenChannel::AnchoredPosition:
      return &as<RectTransform>(c).anchored_position;
    case TweenChannel::SizeDelta:
      return &as<RectTransform>(c).size_delta;
    case TweenChannel::RectScale:
      return &as<RectTransform>(c).scale;
    case TweenChannel::TransformScale:
      return &as<Transform>(c).local_scale;
    case TweenChannel::RectRotation:
      return &as<RectTransform>(c).rotation;
    case TweenChannel::TransformRotation:
      return &as<Transform>(c).local_rotation;
    case TweenChannel::ImageAlpha:
      return &as<Image>(c).color.a;
    case TweenChannel::TextAlpha:
      return &as<Text>(c).color.a;
    case TweenChannel::GroupAlpha:
      return &as<CanvasGroup>(c).alpha;
    case TweenChannel::ImageColor:
      return &as<Image>(c).color;
    case TweenChannel::TextColor:
      return &as<Text>(c).color;
    // World position is set through set_position, so there is no field to store into; null sends
    // the runner to write_channel.
    case TweenChannel::Position:
    case TweenChannel::None:
      break;
  }
  return nullptr;
}

}  // namespace velora::platform
