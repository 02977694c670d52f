#include "platform/render/steady_layer.hpp"

#include <algorithm>
#include <cstring>

#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
using Kind = DrawCommand::Kind;

// Frames in a row a beginning must hold before it is kept, so that one that
// changes every few frames is not painted into the picture each time.
constexpr int kSteadyFrames = 3;
// A blended pixel costs SDL's software renderer several times an unblended
// one; a beginning is kept when it paints more than this many target's
// worth of unblended pixels, counted so.
constexpr double kBlendedWeight = 4;
constexpr double kWorthTargets = 1.5;

bool same_color(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same_frect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same_call(const DrawList& a, const DrawCommand& x, const DrawList& b, const DrawCommand& y) {
  if (x.kind != y.kind) return false;
  switch (x.kind) {
    case Kind::Clear:
      return same_color(x.color, y.color);
    case Kind::Clip:
      return SDL_RectEquals(&x.rect, &y.rect);
    case Kind::NoClip:
      return true;
    case Kind::FillRect:
      return same_color(x.color, y.color) && x.blend == y.blend && same_frect(x.dst, y.dst);
    case Kind::Copy:
      return same_color(x.color, y.color) && x.blend == y.blend && x.texture == y.texture &&
             SDL_RectEquals(&x.rect, &y.rect) && same_frect(x.dst, y.dst) && x.flip == y.flip && x.angle == y.angle;
    case Kind::Geometry:
      return x.texture == y.texture && x.vertex_count == y.vertex_count && x.index_count == y.index_count &&
             std::memcmp(a.vertices.data() + x.first_vertex, b.vertices.data() + y.first_vertex,
                         sizeof(SDL_Vertex) * static_cast<size_t>(x.vertex_count)) == 0 &&
             std::memcmp(a.indices.data() + x.first_index, b.indices.data() + y.first_index,
                         sizeof(int) * static_cast<size_t>(x.index_count)) == 0;
  }
  return false;
}

size_t calls_alike(const DrawList& a, const DrawList& b) {
  const size_t n = std::min(a.commands.size(), b.commands.size());
  size_t i = 0;
  while (i < n && same_call(a, a.commands[i], b, b.commands[i])) ++i;
  return i;
}

// Whether the frame paints every pixel before anything else shows: its first
// call, clips aside, is a clear.
bool begins_with_clear(const DrawList& frame) {
  for (const DrawCommand& c : frame.commands) {
    if (c.kind != Kind::Clip && c.kind != Kind::NoClip) return c.kind == Kind::Clear;
  }
  return false;
}

double area_on(const SDL_FRect& r, int w, int h) {
  const float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
  const float x1 = std::min(r.x + r.w, static_cast<float>(w)), y1 = std::min(r.y + r.h, static_cast<float>(h));
  return x1 > x0 && y1 > y0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0;
}

// What the calls cost to paint, in unblended pixels.
double painting_cost(const DrawList& list, int w, int h) {
  double cost = 0;
  for (const DrawCommand& c : list.commands) {
    switch (c.kind) {
      case Kind::Clear:
        cost += static_cast<double>(w) * h;
        break;
      case Kind::FillRect:
      case Kind::Copy:
        cost += area_on(c.dst, w, h) * (c.blend == SDL_BLENDMODE_NONE && c.angle == 0 ? 1 : kBlendedWeight);
        break;
      case Kind::Geometry: {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int i = 0; i < c.vertex_count; ++i) {
          const SDL_FPoint p = list.vertices[static_cast<size_t>(c.first_vertex + i)].position;
          x0 = i ? std::min(x0, p.x) : p.x, y0 = i ? std::min(y0, p.y) : p.y;
          x1 = i ? std::max(x1, p.x) : p.x, y1 = i ? std::max(y1, p.y) : p.y;
        }
        cost += area_on({x0, y0, x1 - x0, y1 - y0}, w, h) * kBlendedWeight;
        break;
      }
      default:
        break;
    }
  }
  return cost;
}
}  // namespace

SteadyLayer::SteadyLayer(SDL_Renderer* renderer, Uint32 format) : renderer_(renderer), format_(format) {}

SteadyLayer::~SteadyLayer() { destroy_texture(picture_); }

void SteadyLayer::forget() {
  previous_.clear();
  candidate_ = 0;
  streak_ = 0;
  rejected_ = 0;
  kept_calls_ = 0;
}

const DrawList& SteadyLayer::use(const DrawList& frame, int target_w, int target_h, DrawList& out) {
  // Calls alike on another target, or naming a texture that may have gone,
  // may draw otherwise: they start afresh.
  const bool comparable = textures_destroyed() == destroyed_ && target_w == previous_w_ && target_h == previous_h_;
  // The picture held the last frame's first kept_calls_ calls; this frame
  // begins with them too when it begins with at least as many of the last's.
  const size_t alike = comparable && begins_with_clear(frame) ? calls_alike(frame, previous_) : 0;
  if (kept_calls_ > alike) kept_calls_ = 0;
  if (alike > 0 && alike == candidate_) {
    ++streak_;
  } else {
    candidate_ = alike;
    streak_ = 1;
  }
  if (streak_ >= kSteadyFrames && candidate_ > kept_calls_ && candidate_ != rejected_) {
    if (!keep(frame, candidate_, target_w, target_h)) rejected_ = candidate_;
  }
  previous_.commands.assign(frame.commands.begin(), frame.commands.end());
  previous_.vertices.assign(frame.vertices.begin(), frame.vertices.end());
  previous_.indices.assign(frame.indices.begin(), frame.indices.end());
  destroyed_ = textures_destroyed();
  previous_w_ = target_w;
  previous_h_ = target_h;
  if (kept_calls_ == 0) return frame;

  out.clear();
  out.vertices.assign(frame.vertices.begin(), frame.vertices.end());
  out.indices.assign(frame.indices.begin(), frame.indices.end());
  const auto w = static_cast<float>(target_w), h = static_cast<float>(target_h);
  out.commands.push_back({.kind = Kind::NoClip});
  out.commands.push_back({.kind = Kind::Copy,
                          .color = {255, 255, 255, 255},
                          .blend = SDL_BLENDMODE_NONE,
                          .texture = picture_,
                          .rect = {0, 0, target_w, target_h},
                          .dst = {0, 0, w, h}});
  // The calls after the picture's were made under the clip its calls left.
  const auto kept_end = frame.commands.begin() + static_cast<std::ptrdiff_t>(kept_calls_);
  const auto clip = std::find_if(std::make_reverse_iterator(kept_end), frame.commands.rend(),
                                 [](const DrawCommand& c) { return c.kind == Kind::Clip || c.kind == Kind::NoClip; });
  if (clip != frame.commands.rend() && clip->kind == Kind::Clip) out.commands.push_back(*clip);
  out.commands.insert(out.commands.end(), kept_end, frame.commands.end());
  return out;
}

bool SteadyLayer::keep(const DrawList& frame, size_t calls, int target_w, int target_h) {
  beginning_.clear();
  beginning_.commands.assign(frame.commands.begin(), frame.commands.begin() + static_cast<std::ptrdiff_t>(calls));
  beginning_.vertices.assign(frame.vertices.begin(), frame.vertices.end());
  beginning_.indices.assign(frame.indices.begin(), frame.indices.end());
  culling_.cull(beginning_, target_w, target_h, culled_);
  const double target = static_cast<double>(target_w) * target_h;
  if (painting_cost(culled_, target_w, target_h) < kWorthTargets * target) return false;
  if (!picture_ || picture_w_ != target_w || picture_h_ != target_h) {
    destroy_texture(picture_);
    picture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, target_w, target_h);
    picture_w_ = picture_ ? target_w : 0;
    picture_h_ = picture_ ? target_h : 0;
    if (!picture_) return false;
  }
  SDL_Texture* target_before = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, picture_) != 0) return false;
  play(renderer_, culled_);
  SDL_SetRenderTarget(renderer_, target_before);
  kept_calls_ = calls;
  return true;
}

}  // namespace velora::platform
