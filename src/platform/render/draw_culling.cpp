/*
 * Drops the drawing that later opaque drawing hides, so a renderer has less to paint for the same
 * picture. One pass runs forwards to find the clip in force at each command; a second runs
 * backwards, from the topmost draw down, and keeps a set of boxes known to be painted over. Each
 * draw is tested with a box at least as large as what it may touch, but adds a cover no larger
 * than what it surely fills, so rounding errs towards keeping a draw.
 */
#include "platform/render/draw_culling.hpp"

#include <algorithm>
#include <cmath>

namespace velora::platform {
namespace {

using Box = DrawCulling::Box;
using Kind = DrawCommand::Kind;

// Covers kept at most; past that a larger one takes the smallest one's place.
constexpr size_t kMaxCovers = 64;

// Boxes are half-open pixel ranges: x1 and y1 lie just outside. Boxes that don't meet give an x1
// at or below x0, or the same in y.
Box intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool contains(const Box& outer, const Box& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Renderers place a float rectangle differently: the software one truncates
// its corner and its size, a GPU one fills the pixels whose centres it holds.
// A draw may paint anywhere either would, and surely paints only where both do.
int trunc_int(float v) { return static_cast<int>(v); }

// With x = 10.6 and w = 2.7 this spans 10 to 14, while surely_paints gives 11 to 12. The size is
// at least 1 here, so a thinner rectangle is still counted as a pixel.
Box may_paint(const SDL_FRect& r) {
  const int w = std::max(trunc_int(r.w), 1), h = std::max(trunc_int(r.h), 1);
  return {std::min(static_cast<int>(std::floor(r.x)), trunc_int(r.x)),
          std::min(static_cast<int>(std::floor(r.y)), trunc_int(r.y)),
          std::max(static_cast<int>(std::ceil(r.x + r.w)), trunc_int(r.x) + w),
          std::max(static_cast<int>(std::ceil(r.y + r.h)), trunc_int(r.y) + h)};
}

Box surely_paints(const SDL_FRect& r) {
  return {std::max(static_cast<int>(std::ceil(r.x)), trunc_int(r.x)),
          std::max(static_cast<int>(std::ceil(r.y)), trunc_int(r.y)),
          std::min(static_cast<int>(std::floor(r.x + r.w)), trunc_int(r.x) + trunc_int(r.w)),
          std::min(static_cast<int>(std::floor(r.y + r.h)), trunc_int(r.y) + trunc_int(r.h))};
}

// On such a rectangle both placements agree, so cutting it at whole pixels changes nothing that is
// painted.
bool on_whole_pixels(const SDL_FRect& r) {
  return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) && r.h == std::floor(r.h) &&
         r.w >= 1 && r.h >= 1;
}

// Takes the vertices as one consecutive run and ignores the indices. No vertices give an empty
// box, and cull() then drops the command.
Box geometry_bounds(const DrawList& list, const DrawCommand& c) {
  Box b{0, 0, 0, 0};
  for (int i = 0; i < c.vertex_count; ++i) {
    const SDL_FPoint p = list.vertices[static_cast<size_t>(c.first_vertex + i)].position;
    const Box at{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                 static_cast<int>(std::ceil(p.x)) + 1, static_cast<int>(std::ceil(p.y)) + 1};
    b = i == 0 ? at : Box{std::min(b.x0, at.x0), std::min(b.y0, at.y0), std::max(b.x1, at.x1), std::max(b.y1, at.y1)};
  }
  return b;
}

bool opaque(const DrawCommand& c) {
  switch (c.kind) {
    case Kind::Clear:
      return true;
    case Kind::FillRect:
      return c.blend == SDL_BLENDMODE_NONE;
    case Kind::Copy:
      // A turned copy leaves the corners of its box unpainted, so it can't serve as a cover.
      return c.blend == SDL_BLENDMODE_NONE && c.angle == 0;
    default:
      return false;
  }
}

}  // namespace

// `in` and `out` must be different lists, since `out` is cleared before `in` is read.
void DrawCulling::cull(const DrawList& in, int target_w, int target_h, DrawList& out) {
  out.clear();
  out.vertices = in.vertices;
  out.indices = in.indices;
  const Box target{0, 0, target_w, target_h};

  clip_of_.resize(in.commands.size());
  Box clip = target;
  for (size_t i = 0; i < in.commands.size(); ++i) {
    const DrawCommand& c = in.commands[i];
    if (c.kind == Kind::Clip) clip = intersect(target, {c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h});
    if (c.kind == Kind::NoClip) clip = target;
    clip_of_[i] = clip;
  }

  covers_.clear();
  reverse_.clear();
  // One cover must hold the whole box; two that hide it only together don't count, which costs a
  // missed saving but never a wrong picture.
  auto hidden = [&](const Box& b) {
    return b.empty() || std::any_of(covers_.begin(), covers_.end(), [&](const Box& c) { return contains(c, b); });
  };
  auto add_cover = [&](const Box& b) {
    if (b.empty()) return;
    if (covers_.size() < kMaxCovers) return covers_.push_back(b);
    auto smallest = std::min_element(covers_.begin(), covers_.end(),
                                     [](const Box& a, const Box& c) { return a.area() < c.area(); });
    if (smallest->area() < b.area()) *smallest = b;
  };

  for (size_t n = in.commands.size(); n-- > 0;) {
    const DrawCommand& c = in.commands[n];
    const Box& clip_here = clip_of_[n];
    Box shown, painted{};
    switch (c.kind) {
      case Kind::Clip:
      case Kind::NoClip:
        // Clip changes are kept even when the draws around them go, because the surviving draws
        // still depend on them.
        reverse_.push_back(c);
        continue;
      case Kind::Clear:
        // A clear paints the whole target, whatever the clip.
        shown = painted = target;
        break;
      case Kind::FillRect:
      case Kind::Copy:
        shown = intersect(may_paint(c.dst), clip_here);
        painted = intersect(surely_paints(c.dst), clip_here);
        if (c.kind == Kind::Copy && c.angle != 0) shown = clip_here;  // turned about a corner: anywhere in the clip
        break;
      case Kind::Geometry:
        shown = intersect(geometry_bounds(in, c), clip_here);
        break;
    }
    if (hidden(shown)) continue;
    if (c.kind == Kind::FillRect && on_whole_pixels(c.dst)) {
      // The cover that hides most of the fill, if any, leaves up to four strips.
      const Box fill = shown;
      const Box* most = nullptr;
      long most_area = 0;
      for (const Box& cover : covers_) {
        const long a = intersect(cover, fill).area();
        if (a > most_area) most = &cover, most_area = a;
      }
      if (most) {
        const Box o = intersect(*most, fill);
        // A fill of 0,0 to 100,100 under a cover of 20,30 to 60,70 leaves full-width strips above
        // y = 30 and below y = 70, then x 0 to 20 and 60 to 100 between them. The strips don't
        // overlap, so a blended fill is not applied twice.
        const Box strips[4] = {{fill.x0, fill.y0, fill.x1, o.y0},
                               {fill.x0, o.y1, fill.x1, fill.y1},
                               {fill.x0, o.y0, o.x0, o.y1},
                               {o.x1, o.y0, fill.x1, o.y1}};
        for (const Box& s : strips) {
          if (hidden(s)) continue;
          DrawCommand piece = c;
          piece.dst = {static_cast<float>(s.x0), static_cast<float>(s.y0), static_cast<float>(s.x1 - s.x0),
                       static_cast<float>(s.y1 - s.y0)};
          reverse_.push_back(piece);
        }
        // The whole fill counts as a cover, not just its strips: the parts left out are already
        // under another cover.
        if (opaque(c)) add_cover(painted);
        continue;
      }
    }
    reverse_.push_back(c);
    if (opaque(c)) add_cover(painted);
  }
  // Commands were gathered last to first, so they are turned back into drawing order.
  out.commands.assign(reverse_.rbegin(), reverse_.rend());
}

}  // namespace velora::platform
