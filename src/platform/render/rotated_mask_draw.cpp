/*
 * Draws an image cut to the outline of another UI node, its window, which may be rotated. Both
 * quads are compared in canvas units; the clipped polygon then goes to window pixels and out as a
 * triangle fan. Texture coordinates are clipped along with the positions, so the picture keeps its
 * place.
 */
#include "platform/render/rotated_mask_draw.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.hpp"
#include "platform/render/texture_cache.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rotated_mask.hpp"

namespace velora::platform {
namespace {
// Positive when p lies left of the line from a to b, zero on it.
float cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

SDL_Color to_sdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
}  // namespace

// Cuts the subject by one window edge after another, each pass feeding the next. A convex quad
// gains at most one corner per edge, so 8 slots hold 4 + 4.
int clip_to_quad(const ClipVertex* subject, int count, const Vec2 window[4], ClipVertex (&out)[8]) {
  // A mirrored window (negative scale) winds clockwise; "inside" follows its winding.
  float area = 0;
  for (int i = 0; i < 4; ++i) area += cross({0, 0}, window[i], window[(i + 1) % 4]);
  const float side = area < 0 ? -1.f : 1.f;

  ClipVertex a[8], b[8];
  int n = std::min(count, 8);
  std::copy(subject, subject + n, a);
  for (int e = 0; e < 4 && n > 0; ++e) {
    const Vec2 p0 = window[e], p1 = window[(e + 1) % 4];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVertex& cur = a[i];
      const ClipVertex& nxt = a[(i + 1) % n];
      const float dc = side * cross(p0, p1, cur.p), dn = side * cross(p0, p1, nxt.p);
      if (dc >= 0 && m < 8) b[m++] = cur;
      if ((dc >= 0) != (dn >= 0) && m < 8) {
        // The signs differ here, so the divisor is never zero; distances 3 and -1 put the crossing
        // at 0.75.
        const float t = dc / (dc - dn);
        b[m++] = {lerp(cur.p, nxt.p, t), lerp(cur.uv, nxt.uv, t)};
      }
    }
    n = m;
    std::copy(b, b + n, a);
  }
  std::copy(a, a + n, out);
  return n < 3 ? 0 : n;
}

// False means only that the node has no mask. With a mask, the caller must not draw the image
// itself, even if nothing was visible.
bool draw_rotated_masked(Renderer& renderer, const UiNode& n, std::span<const UiNode> nodes) {
  const auto* mask = n.object->get<RotatedMask>();
  if (!mask) return false;
  const Object* window = mask->window.get();
  const UiNode* w = nullptr;
  for (const UiNode& node : nodes) {
    if (node.object == window) {
      w = &node;
      break;
    }
  }
  // A missing or invisible window hides the picture instead of leaving it unclipped.
  if (!w || !w->rect || w->alpha <= 0.f) return true;

  const Image& img = *n.object->get<Image>();
  Color color = img.color;
  color.a *= n.alpha;
  if (color.a <= 0.f) return true;

  Vec2 window_quad[4];
  w->corners(window_quad);
  Vec2 picture[4];
  n.corners(picture);
  // Texture v runs downwards: the lower-left corner is (0, 1).
  const ClipVertex subject[4] = {
      {picture[0], {0, 1}}, {picture[1], {1, 1}}, {picture[2], {1, 0}}, {picture[3], {0, 0}}};
  ClipVertex cut[8];
  const int count = clip_to_quad(subject, 4, window_quad, cut);
  if (count == 0) return true;

  const Viewport vp = renderer.viewport();
  const SDL_Color col = to_sdl(color);
  SDL_Vertex vertices[8];
  for (int i = 0; i < count; ++i) {
    const Vec2 p = vp.to_window(cut[i].p);
    vertices[i] = {{p.x, p.y}, col, {cut[i].uv.x, cut[i].uv.y}};
  }
  // A fan of count - 2 triangles: 5 corners give 3, and 8 give 6, which fills all 18 slots.
  int indices[18];
  int k = 0;
  for (int i = 1; i + 1 < count; ++i) {
    indices[k++] = 0;
    indices[k++] = i;
    indices[k++] = i + 1;
  }
  renderer.fill_geometry(renderer.textures().get(img.sprite), vertices, count, indices, k);
  return true;
}

}  // namespace velora::platform
