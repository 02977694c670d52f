// The fields a tween can drive, read and written as up to four float lanes.
//
// Each channel names one field of one component type (a RectTransform's
// anchored position, an Image's colour, …). The tween runner only ever
// calls these with the component type its channel names.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

namespace velora::platform {

enum class TweenChannel : uint8_t {
  Position,           // Transform, world position (x, y, z)
  AnchoredPosition,   // RectTransform (x, y)
  SizeDelta,          // RectTransform (x, y)
  RectScale,          // RectTransform (x, y, z)
  TransformScale,     // Transform, local scale (x, y, z)
  RectRotation,       // RectTransform, Euler degrees (x, y, z)
  TransformRotation,  // Transform, local Euler degrees (x, y, z)
  ImageAlpha,         // Image colour alpha
  TextAlpha,          // Text colour alpha
  GroupAlpha,         // CanvasGroup alpha
  ImageColor,         // Image colour (r, g, b, a)
  TextColor,          // Text colour (r, g, b, a)
  None,               // not a float field (typing, value callbacks)
};

using TweenLanes = std::array<float, 4>;

constexpr TweenLanes to_lanes(float f) { return {f, 0, 0, 0}; }
constexpr TweenLanes to_lanes(Vec2 v) { return {v.x, v.y, 0, 0}; }
constexpr TweenLanes to_lanes(Vec3 v) { return {v.x, v.y, v.z, 0}; }
constexpr TweenLanes to_lanes(Color c) { return {c.r, c.g, c.b, c.a}; }

// How many lanes the channel uses (0 for None).
int lane_count(TweenChannel channel);
TweenLanes read_channel(TweenChannel channel, const Component& target);
// Writes the first lane_count(channel) lanes.
void write_channel(TweenChannel channel, Component& target, const TweenLanes& lanes);
// The field itself, when writing is a plain store of lane_count floats (every
// channel but Position, which goes through its setter); nullptr otherwise.
// Valid while the target lives.
void* channel_field(TweenChannel channel, Component& target);

}  // namespace velora::platform
