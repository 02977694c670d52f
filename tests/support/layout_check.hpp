// Checking a drawn screen's layout: no two texts or buttons a player sees at
// once overlap, and no text is drawn beyond its own box (after shrinking to
// fit). Only the top layer counts: what lies under a modal's dimming
// blocker is covered. A text inside a button, or any element inside
// another, is part of it, not an overlap; what a Mask clips away is not
// seen. Faults read "SCREEN:OBJECT overlaps SCREEN:OBJECT" and
// "SCREEN:OBJECT: text ... runs out of its box".
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/text_contrast.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"

namespace velora::testing_support {

// Canvas units: edges that touch, or miss by a hair, are not an overlap.
inline constexpr float kLayoutSlack = 2;

struct Laid {
  const platform::Object* object;
  platform::Vec2 corners[4];  // canvas units, as drawn (a rotated label stays rotated)
};

// How far two convex quads overlap along the axis that parts them best
// (separating axes): at most 0 when they are apart.
inline float overlap_depth(const platform::Vec2 (&p)[4], const platform::Vec2 (&q)[4]) {
  float least = 1e9f;
  for (const auto* quad : {&p, &q}) {
    for (int i = 0; i < 4; ++i) {
      const platform::Vec2 a = (*quad)[i], b = (*quad)[(i + 1) % 4];
      float nx = -(b.y - a.y), ny = b.x - a.x;
      const float len = std::sqrt(nx * nx + ny * ny);
      if (len <= 0) continue;
      nx /= len, ny /= len;
      float p0 = 1e9f, p1 = -1e9f, q0 = 1e9f, q1 = -1e9f;
      for (const platform::Vec2& v : p) p0 = std::min(p0, v.x * nx + v.y * ny), p1 = std::max(p1, v.x * nx + v.y * ny);
      for (const platform::Vec2& v : q) q0 = std::min(q0, v.x * nx + v.y * ny), q1 = std::max(q1, v.x * nx + v.y * ny);
      least = std::min(least, std::min(p1, q1) - std::max(p0, q0));
    }
  }
  return least;
}

inline platform::Rect bounds(const platform::UiNode& n) {
  platform::Vec2 c[4];
  n.corners(c);
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const platform::Vec2& p : c) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  if (n.clipped) {
    x0 = std::max(x0, n.clip.x), y0 = std::max(y0, n.clip.y);
    x1 = std::min(x1, n.clip.x + n.clip.w), y1 = std::min(y1, n.clip.y + n.clip.h);
  }
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

inline bool inside(const platform::Object& o, const platform::Object& ancestor) {
  for (const platform::Object* p = o.parent(); p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

// A caption belongs to its button: the button's overlaps are its caption's.
inline bool on_a_button(const platform::Object& o) {
  for (const platform::Object* p = o.parent(); p; p = p->parent()) {
    if (p->get<platform::Button>()) return true;
  }
  return false;
}

// Every layout fault of the current frame; `screen` names it in the messages.
inline std::vector<std::string> layout_faults(platform::Harness& h, const std::string& screen) {
  platform::Engine& e = h.engine();
  auto& renderer = e.system<platform::Renderer>();
  std::vector<platform::UiNode> nodes;
  platform::collect_ui(e, nodes);
  size_t top = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].object->name() == "Blocker" && nodes[i].alpha > 0.01f) top = i + 1;
  }
  std::vector<std::string> faults;
  std::vector<Laid> laid;
  for (size_t i = top; i < nodes.size(); ++i) {
    const platform::UiNode& n = nodes[i];
    if (n.alpha < 0.99f) continue;  // fading: not at rest
    auto* text = n.object->get<platform::Text>();
    auto* button = n.object->get<platform::Button>();
    const bool seen_text = text && !text->text.empty() && text->color.a >= 0.99f;
    if (!seen_text && !button) continue;
    const platform::Rect box = bounds(n);
    if (box.w <= 0 || box.h <= 0) continue;  // clipped away, or of no size
    if (button || !on_a_button(*n.object)) {
      Laid l{n.object, {}};
      n.corners(l.corners);
      if (n.clipped)
        l = {n.object,
             {{box.x, box.y}, {box.x + box.w, box.y}, {box.x + box.w, box.y + box.h}, {box.x, box.y + box.h}}};
      laid.push_back(l);
    }
    if (!seen_text || n.clipped) continue;
    const platform::Vec2 drawn = renderer.text_size(n);
    if (drawn.x > n.local.w + 1 || drawn.y > n.local.h + 1) {
      faults.push_back(screen + ":" + path_of(*n.object) + ": text \"" + text->text + "\" runs out of its box (" +
                       std::to_string(static_cast<int>(drawn.x)) + "x" + std::to_string(static_cast<int>(drawn.y)) +
                       " in " + std::to_string(static_cast<int>(n.local.w)) + "x" +
                       std::to_string(static_cast<int>(n.local.h)) + ")");
    }
  }
  for (size_t a = 0; a < laid.size(); ++a) {
    for (size_t b = a + 1; b < laid.size(); ++b) {
      const Laid& p = laid[a];
      const Laid& q = laid[b];
      if (inside(*p.object, *q.object) || inside(*q.object, *p.object)) continue;
      if (overlap_depth(p.corners, q.corners) > kLayoutSlack) {
        faults.push_back(screen + ":" + path_of(*p.object) + " overlaps " + screen + ":" + path_of(*q.object));
      }
    }
  }
  return faults;
}

}  // namespace velora::testing_support
