// Measuring the contrast of the texts a player sees, from the drawn frame:
// the frame is drawn with its texts and again with them made invisible; a
// text's glyph pixels are where the two frames differ most, and its ratio is
// that of the glyph pixels against the same pixels drawn without the text
// (the relative-luminance ratio of the web's accessibility guidelines).
//
// Texts under a modal overlay's dimming blocker, and texts in the middle of
// a fade, are not at rest and are left out. The engine must draw offscreen
// at kContrastWidth × kContrastHeight.
#pragma once

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"

namespace velora::testing_support {

inline constexpr double kMinimumRatio = 4.5;
inline constexpr int kContrastWidth = 540, kContrastHeight = 960;

struct Picture {
  explicit Picture(const std::string& file) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  const uint8_t* at(int x, int y) const {
    return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
  }
  SDL_Surface* surface = nullptr;
};

inline double channel(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double luminance(const uint8_t* p) {
  return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}
inline int difference(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

struct Measured {
  std::string path, text;
  double ratio = 0;
};

inline std::string path_of(const platform::Object& o) {
  std::string path = o.name();
  for (const platform::Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// The texts at rest in the current frame, with their pixel boxes (y down).
struct Shown {
  platform::Text* text;
  SDL_Rect box;
};
inline std::vector<Shown> texts_at_rest(platform::Engine& e) {
  std::vector<platform::UiNode> nodes;
  platform::collect_ui(e, nodes);
  size_t last_blocker = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].object->name() == "Blocker" && nodes[i].alpha > 0.01f) last_blocker = i + 1;
  }
  const platform::Viewport view = platform::Viewport::fit(kContrastWidth, kContrastHeight);
  std::vector<Shown> shown;
  for (size_t i = last_blocker; i < nodes.size(); ++i) {
    const platform::UiNode& n = nodes[i];
    auto* text = n.object->get<platform::Text>();
    if (!text || text->text.empty() || text->color.a < 0.99f || n.alpha < 0.99f) continue;
    platform::Vec2 corners[4];
    n.corners(corners);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const platform::Vec2& c : corners) {
      const platform::Vec2 w = view.to_window(c);
      x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    SDL_Rect box{std::max(0, static_cast<int>(x0)), std::max(0, static_cast<int>(y0)), 0, 0};
    box.w = std::min(kContrastWidth, static_cast<int>(std::ceil(x1))) - box.x;
    box.h = std::min(kContrastHeight, static_cast<int>(std::ceil(y1))) - box.y;
    if (box.w > 0 && box.h > 0) shown.push_back({text, box});
  }
  return shown;
}

// Measures every text at rest on the current frame; `state` names the frame in messages.
inline std::vector<Measured> measure(platform::Harness& h, const std::string& state) {
  platform::Renderer& renderer = h.engine().system<platform::Renderer>();
  const std::vector<Shown> shown = texts_at_rest(h.engine());
  const std::string with_file = ::testing::TempDir() + "/contrast_" + state + ".png";
  const std::string without_file = ::testing::TempDir() + "/contrast_" + state + "_bare.png";
  EXPECT_TRUE(renderer.screenshot(with_file).ok()) << state;
  std::vector<float> alphas;
  for (const Shown& s : shown) {
    alphas.push_back(s.text->color.a);
    s.text->color.a = 0;
  }
  EXPECT_TRUE(renderer.screenshot(without_file).ok()) << state;
  for (size_t i = 0; i < shown.size(); ++i) shown[i].text->color.a = alphas[i];
  const Picture with(with_file), without(without_file);
  std::vector<Measured> out;
  if (!with.surface || !without.surface) return out;
  for (const Shown& s : shown) {
    int most = 0;
    for (int y = s.box.y; y < s.box.y + s.box.h; ++y) {
      for (int x = s.box.x; x < s.box.x + s.box.w; ++x)
        most = std::max(most, difference(with.at(x, y), without.at(x, y)));
    }
    if (most < 24) continue;  // nothing of it is drawn: covered, or off its clip
    double glyph = 0, behind = 0;
    int core = 0;
    for (int y = s.box.y; y < s.box.y + s.box.h; ++y) {
      for (int x = s.box.x; x < s.box.x + s.box.w; ++x) {
        if (difference(with.at(x, y), without.at(x, y)) * 10 < most * 8) continue;
        glyph += luminance(with.at(x, y));
        behind += luminance(without.at(x, y));
        ++core;
      }
    }
    // A sliver at the edge of a list's mask (a row scrolled nearly out of
    // view) shows no word to read; its cut edge pixels measure nothing.
    if (core * 50 < s.box.w * s.box.h / 4) continue;
    glyph /= core;
    behind /= core;
    const double ratio = (std::max(glyph, behind) + 0.05) / (std::min(glyph, behind) + 0.05);
    out.push_back({path_of(s.text->object()), s.text->text, ratio});
  }
  return out;
}

// Expects every text at rest to be readable; gives how many were measured
// (a screen still waiting on the network may show none yet).
inline size_t expect_readable(platform::Harness& h, const std::string& state) {
  const std::vector<Measured> all = measure(h, state);
  for (const Measured& m : all) {
    EXPECT_GE(m.ratio, kMinimumRatio) << state << ": \"" << m.text << "\" (" << m.path << ") at " << m.ratio << ":1";
  }
  return all.size();
}

}  // namespace velora::testing_support
