#include "platform/ui/ui_walk.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/leaving_pictures.hpp"

namespace velora::platform {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;

Affine2 own_transform(const RectTransform& rt, const Rect& r) {
  // About the pivot: squeeze for the turn about the vertical axis, then
  // scale, then turn in the plane.
  const float px = r.x + r.w * rt.pivot.x, py = r.y + r.h * rt.pivot.y;
  // The cosine keeps its sign: at 90 degrees the width is zero, and beyond that the element is
  // mirrored.
  const float sx = rt.scale.x * std::cos(rt.rotation.y * kDegrees);
  const float sy = rt.scale.y * std::cos(rt.rotation.x * kDegrees);
  const float cz = std::cos(rt.rotation.z * kDegrees), sz = std::sin(rt.rotation.z * kDegrees);
  Affine2 m{cz * sx, sz * sx, -sz * sy, cz * sy, 0, 0};
  // Chosen so that the pivot maps to itself; without this shift the element would turn about the
  // origin.
  m.tx = px - (m.a * px + m.c * py);
  m.ty = py - (m.b * px + m.d * py);
  return m;
}

// The upright box around the four corners, so for a turned element it is larger than the element
// itself.
Rect bounds(const UiNode& n) {
  Vec2 c[4];
  n.corners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not overlap give a zero width or height, not a negative one.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Live: what is shown. Path: inside a hidden object, on the way down to a
// leaving picture (nothing drawn). Picture: inside a leaving picture (drawn,
// never tapped; its own parts are all being destroyed when it is).
enum class Mode { Live, Path, Picture };

void walk(Object& o, const UiNode& parent, std::vector<UiNode>& out, const LeavingPictures* leaving, Mode mode) {
  if (mode == Mode::Picture) {
    if (!o.active_self()) return;
  } else if (mode == Mode::Path || !o.active_self() || o.destroying()) {
    if (!leaving) return;
    if (leaving->leaving(o)) {
      mode = Mode::Picture;
    } else if (leaving->holds_leaving(o)) {
      mode = Mode::Path;
    } else {
      return;
    }
  }
  const RectTransform* rt = o.get<RectTransform>();
  UiNode n = parent;
  n.object = &o;
  n.depth = parent.depth + 1;
  if (rt) {
    // Children lay out in the parent's rectangle, in its local space.
    const Rect outer = parent.rect ? parent.local : Rect{0, 0, kCanvasSize.x, kCanvasSize.y};
    n.rect = rt;
    n.local = rt->rect_in(outer);
    n.to_canvas = parent.to_canvas * own_transform(*rt, n.local);
  }
  if (const auto* g = o.get<CanvasGroup>()) {
    n.alpha *= g->alpha;
    n.interactable = n.interactable && g->interactable;
    n.blocks_raycasts = n.blocks_raycasts && g->blocks_raycasts;
  }
  if (mode == Mode::Picture) n.interactable = n.blocks_raycasts = false;
  if (mode != Mode::Path) out.push_back(n);
  UiNode for_children = n;
  if (o.get<Mask>() && rt) {
    const Rect mine = bounds(n);
    for_children.clip = n.clipped ? intersect(n.clip, mine) : mine;
    for_children.clipped = true;
  }
  // Children's layout rectangle is this node's own.
  for (Object* child : o.children()) walk(*child, for_children, out, leaving, mode);
}
}  // namespace

// Inverts the linear part, then sends the negated translation through it. A determinant near zero
// returns false and leaves `out` untouched.
bool Affine2::invert(Affine2& out) const {
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.f / det;
  out = {d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

void UiNode::corners(Vec2 out[4]) const {
  out[0] = to_canvas.apply({local.x, local.y});
  out[1] = to_canvas.apply({local.x + local.w, local.y});
  out[2] = to_canvas.apply({local.x + local.w, local.y + local.h});
  out[3] = to_canvas.apply({local.x, local.y + local.h});
}

bool UiNode::contains(Vec2 canvas) const {
  if (!rect) return false;
  // The clip is in canvas units, so it is tested before the point is mapped back to local space.
  if (clipped && !clip.contains(canvas)) return false;
  Affine2 inv;
  // An element scaled or squeezed to nothing cannot be hit.
  if (!to_canvas.invert(inv)) return false;
  return local.contains(inv.apply(canvas));
}

void collect_ui(const Engine& engine, std::vector<UiNode>& out, const LeavingPictures* leaving) {
  if (leaving && leaving->empty()) leaving = nullptr;
  out.clear();
  struct Root {
    Object* object;
    int order;
  };
  static thread_local std::vector<Root> canvases;  // reused: drawing allocates nothing
  canvases.clear();
  for (Object* root : engine.roots()) {
    if (root->destroying() && !(leaving && leaving->leaving(*root))) continue;
    if (const auto* c = root->get<Canvas>()) canvases.push_back({root, c->sort_order});
  }
  // A stable insertion sort: a handful of canvases, and std::stable_sort
  // would allocate a buffer every frame.
  for (size_t i = 1; i < canvases.size(); ++i) {
    for (size_t j = i; j > 0 && canvases[j - 1].order > canvases[j].order; --j) std::swap(canvases[j - 1], canvases[j]);
  }
  for (const Root& r : canvases) walk(*r.object, UiNode{}, out, leaving, Mode::Live);
}

}  // namespace velora::platform

namespace velora::platform {

std::optional<Vec2> visible_center(const Engine& engine, const Object& object) {
  if (!object.active_in_hierarchy() || object.destroying()) return std::nullopt;
  std::vector<UiNode> nodes;
  // The whole UI is collected to find one object, because its placement and alpha depend on
  // everything above it.
  collect_ui(engine, nodes);
  for (const UiNode& n : nodes) {
    if (n.object != &object) continue;
    if (!n.rect || n.alpha <= 0.f || n.local.w <= 0.f || n.local.h <= 0.f) return std::nullopt;
    return n.to_canvas.apply(n.local.center());
  }
  return std::nullopt;
}

}  // namespace velora::platform
