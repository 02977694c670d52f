/*
 * Draws a frame through an SDL renderer, either a window's or one on an offscreen surface.
 * draw_frame sets the order: letterbox, surround, world layers, then the UI nodes as collected,
 * whose rectangles go from local units through the canvas to window pixels and reach draw_ as
 * quads. draw_ holds calls back until flush, so a change of render target needs a flush before it.
 * clip_ and clipping_ remember the clip last set for a node, so an unchanged one is not set again.
 * The caches and draw_ exist only between open_caches and close.
 */
#include "platform/render/renderer.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL2/SDL_ttf.h>

#include "platform/render/rotated_mask_draw.hpp"
#include "platform/render/text_cache.hpp"
#include "platform/render/texture_cache.hpp"
#include "platform/render/texture_lifetime.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/leaving_pictures.hpp"
#include "platform/ui/theme.hpp"

namespace velora::platform {
namespace {
constexpr Color kLetterbox = Color::hex(0x1B1433);

// Clamped before scaling, since a channel above 1 would wrap in eight bits: 1.2 gives 306, which
// would be stored as 50.
SDL_Color to_sdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The look of a button's face: darker while pressed, faded when it cannot be used.
Color button_tint(const Object& o, Color c) {
  const auto* b = o.get<Button>();
  if (!b) return c;
  // Tested before the pressed state, so a button that cannot be used looks faded even while held.
  // The channels are squeezed into 0.2 to 0.95: black turns dark grey and white loses its
  // brightness.
  if (!b->can_click()) return {c.r * 0.75f + 0.2f, c.g * 0.75f + 0.2f, c.b * 0.75f + 0.2f, c.a * 0.6f};
  if (b->pressed()) return {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a};
  return c;
}
}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
  engine.add_phase_hook(Phase::Draw, [this] {
    // window_ is null offscreen, so the Draw phase draws nothing there; queue_screenshot draws its
    // own frame instead.
    if (window_) draw_frame();
  });
}

Renderer::~Renderer() { close(); }

// Lets go of everything made on the renderer before the renderer itself, because SDL destroys a
// renderer's textures with it and the caches would be left with dead pointers. The surface goes
// last, since the software renderer draws into it. Only a renderer made by open_offscreen is
// destroyed; one given to attach_window stays the caller's.
void Renderer::close() {
  destroy_texture(group_target_);
  group_target_ = nullptr;
  textures_.reset();
  texts_.reset();
  draw_.reset();
  if (owns_renderer_ && sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  sdl_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  owns_renderer_ = false;
}

// A null renderer is accepted: no caches are opened, and draw_frame then returns at once.
void Renderer::attach_window(SDL_Renderer* renderer, SDL_Window* window) {
  close();
  sdl_ = renderer;
  window_ = window;
  if (sdl_) open_caches();
}

void Renderer::open_caches() {
  const Uint32 format = preferred_texture_format(sdl_, surface_);
  // Offscreen, the target is our own surface, whose format is known.
  draw_ = std::make_unique<SdlDraw>(sdl_, surface_ ? surface_->format->format : 0);
  // draw_ is made anew on each opening while shortcuts_ stays, so a choice made before opening is
  // applied here.
  draw_->set_shortcuts(shortcuts_);
  textures_ = std::make_unique<TextureCache>(sdl_, engine_.resources(), format);
  texts_ = std::make_unique<TextCache>(sdl_, format);
}

// When the software renderer cannot be made, the surface stays in surface_ for the next close to
// free, and sdl_ stays null, so nothing draws.
Status Renderer::open_offscreen(int w, int h) {
  close();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) return Error{std::string("offscreen surface: ") + SDL_GetError()};
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) return Error{std::string("software renderer: ") + SDL_GetError()};
  owns_renderer_ = true;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  open_caches();
  return {};
}

// Worked out afresh from the output size on each call, so a resized window needs no notice. Before
// there is a renderer, it is fitted to 540 by 960.
Viewport Renderer::viewport() const {
  int w = 540, h = 960;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return Viewport::fit(w, h);
}

void Renderer::add_world_layer(std::function<void(Renderer&)> draw) { world_layers_.push_back(std::move(draw)); }

// Only the pointer is kept, so the list must live until the next draw_frame has run.
void Renderer::record_next_frame(DrawList& list) {
  list.clear();
  record_next_ = &list;
}

void Renderer::set_shortcuts(bool on) {
  shortcuts_ = on;
  if (draw_) draw_->set_shortcuts(on);
}

void Renderer::draw_frame() {
  if (!sdl_) return;
  // The exchange empties record_next_, so one request records one frame.
  draw_->record_into(std::exchange(record_next_, nullptr));
  draw_->set_clip(nullptr);
  // Forgotten along with the clip itself; otherwise set_clip could meet last frame's rectangle
  // again, take it as still in force and skip it.
  clipping_ = false;
  draw_->clear(to_sdl(kLetterbox));
  draw_surround();
  for (auto& layer : world_layers_) layer(*this);
  draw_ui();
  draw_->set_clip(nullptr);
  draw_->flush();
  draw_->record_into(nullptr);
  // The caches end their frame after the flush, since calls held back until then still name their
  // textures.
  texts_->end_frame();
  draw_->end_frame();
  textures_->end_frame(++frames_drawn_);
  // Read before the present, because SDL leaves the back buffer's contents undefined after it.
  if (window_ && engine_.switch_pending()) keep_switch_frame();
  if (window_) SDL_RenderPresent(sdl_);
}

// Copies the viewport's part of the finished frame, without the letterbox around it. If the memory
// or the read fails, switch_frame_ keeps what it held before.
void Renderer::keep_switch_frame() {
  const Viewport vp = viewport();
  const SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
  Pixels frame = Pixels::blank(area.w, area.h);
  if (!frame || SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), frame.pitch()) != 0)
    return;
  switch_frame_ = RuntimeImage::adopt(std::move(frame));
}

// Without a renderer the error is reported both ways, to the callback first and then through a
// future that is already filled, so a caller waiting on it does not hang.
std::future<Status> Renderer::queue_screenshot(const std::filesystem::path& file, ShotWriter::Written written) {
  if (!sdl_) {
    std::promise<Status> none;
    Status s = Error{"no renderer"};
    if (written) written(s);
    none.set_value(std::move(s));
    return none.get_future();
  }
  draw_frame();
  return shots_.queue(sdl_, file, std::move(written));
}

// Blocks until the future is filled, so the status returned is the final one.
Status Renderer::screenshot(const std::filesystem::path& file) { return queue_screenshot(file).get(); }

// The default uv assumes corners in the order bottom left, bottom right, top right, top left, with
// v 1 at the bottom because texture v runs downwards. Callers that pass their own uv pair it with
// the corners in the same order, or the picture would come out mirrored or turned.
void Renderer::fill_quad(const Vec2 c[4], Color color, SDL_Texture* texture, const Vec2* uv) {
  static const Vec2 kUnit[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  draw_->quad(c, to_sdl(color), texture, uv ? uv : kUnit);
}

void Renderer::fill_geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count, const int* indices,
                             int index_count) {
  draw_->geometry(texture, vertices, vertex_count, indices, index_count);
}

void Renderer::set_clip_rect(const SDL_Rect* clip) { draw_->set_clip(clip); }

void Renderer::set_clip(const UiNode& n) {
  if (!n.clipped) {
    if (clipping_) draw_->set_clip(nullptr);
    clipping_ = false;
    return;
  }
  // The clip is in canvas units with y up while window y runs down, so the window's top-left
  // corner comes from y + h and its bottom-right from y.
  const Viewport vp = viewport();
  const Vec2 a = vp.to_window({n.clip.x, n.clip.y + n.clip.h});
  const Vec2 b = vp.to_window({n.clip.x + n.clip.w, n.clip.y});
  const SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                   static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
  // Neighbouring nodes under the same clip cost one call between them.
  if (clipping_ && SDL_RectEquals(&clip_, &r)) return;
  draw_->set_clip(&r);
  clip_ = r;
  clipping_ = true;
}

void Renderer::draw_surround() {
  int ww = 0, wh = 0;
  if (SDL_GetRendererOutputSize(sdl_, &ww, &wh) != 0) return;
  const Viewport vp = viewport();
  if (vp.w + 1 >= static_cast<float>(ww) && vp.h + 1 >= static_cast<float>(wh)) return;  // the game fills it
  const float w = static_cast<float>(ww), h = static_cast<float>(wh);
  const Vec2 window[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
  SDL_Texture* tex = textures_->get(surround_);
  int tw = 0, th = 0;
  if (tex && SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
    // Cover the window, centred: the part of the picture that fits its shape.
    const float scale = std::max(w / static_cast<float>(tw), h / static_cast<float>(th));
    // Half the shown part of the picture, in texture units. For a 1600 by 900 window and a 1000 by
    // 1000 picture, scale is 1.6, du is 0.5 and dv is 0.28125: the full width shows, and v from
    // about 0.22 to 0.78.
    const float du = w / (static_cast<float>(tw) * scale) / 2, dv = h / (static_cast<float>(th) * scale) / 2;
    const Vec2 uv[4] = {{0.5f - du, 0.5f + dv}, {0.5f + du, 0.5f + dv}, {0.5f + du, 0.5f - dv}, {0.5f - du, 0.5f - dv}};
    fill_quad(window, Color::white(), tex, uv);
  } else {
    // The sky, top to bottom, in bands.
    constexpr int kBands = 16;
    for (int i = 0; i < kBands; ++i) {
      // The colour is taken at the middle of the band, so t runs from 0.03125 to 0.96875. A band's
      // y1 comes from the same expression as the next one's y0, which keeps the bands joined.
      const float t = (static_cast<float>(i) + 0.5f) / kBands;
      const Color c{theme::kSkyTop.r + (theme::kSkyBottom.r - theme::kSkyTop.r) * t,
                    theme::kSkyTop.g + (theme::kSkyBottom.g - theme::kSkyTop.g) * t,
                    theme::kSkyTop.b + (theme::kSkyBottom.b - theme::kSkyTop.b) * t, 1};
      const float y0 = h * static_cast<float>(i) / kBands, y1 = h * static_cast<float>(i + 1) / kBands;
      const Vec2 band[4] = {{0, y1}, {w, y1}, {w, y0}, {0, y0}};
      fill_quad(band, c);
    }
  }
  // Dimmed, so the game in the middle stands out from its own surround.
  fill_quad(window, {kLetterbox.r, kLetterbox.g, kLetterbox.b, 0.55f});
}

void Renderer::draw_ui() {
  LeavingPictures& leaving = engine_.system<LeavingPictures>();
  leaving.drawing();
  collect_ui(engine_, nodes_, &leaving);
  // A new screen's pictures are decoded together before its first frame draws them.
  pictures_.clear();
  for (const UiNode& n : nodes_) {
    if (const auto* img = n.object->get<Image>(); img && img->sprite && n.alpha > 0.f) pictures_.push_back(img->sprite);
  }
  textures_->load(pictures_);
  // The index is moved by hand, because a flattened group takes its whole subtree in one step.
  for (size_t i = 0; i < nodes_.size();) {
    const UiNode& n = nodes_[i];
    const auto* group = n.object->get<CanvasGroup>();
    // A group alpha of zero must stay out, since draw_flattened divides by it. At 1 there is no
    // joint fade to make, and the nodes go straight to the frame.
    if (group && group->flatten && n.alpha > 0.f && group->alpha < 1.f && group->alpha > 0.f) {
      i = draw_flattened(i, group->alpha);
      continue;
    }
    draw_node(n);
    ++i;
  }
}

// The image goes down before the text, so a node's text lies on its own picture. draw_image runs
// only when draw_rotated_masked returns false.
void Renderer::draw_node(const UiNode& n) {
  if (!n.rect || n.alpha <= 0.f) return;
  const bool has_image = n.object->get<Image>() != nullptr;
  const bool has_text = n.object->get<Text>() != nullptr;
  if (!has_image && !has_text) return;
  set_clip(n);
  if (has_image && !draw_rotated_masked(*this, n, nodes_)) draw_image(n);
  if (has_text) draw_text(n);
}

// Fades a group as one picture: its nodes are drawn into a texture without the group's alpha, and
// the texture is copied to the frame once with it. Faded one by one at 0.5, an opaque card would
// still show a quarter of another opaque card beneath it. The group's nodes are those that follow
// it with a greater depth, so nodes_ must list a parent right before its subtree. Returns the
// index of the first node after them.
size_t Renderer::draw_flattened(size_t first, float alpha) {
  const int depth = nodes_[first].depth;
  size_t end = first + 1;
  while (end < nodes_.size() && nodes_[end].depth > depth) ++end;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  int tw = 0, th = 0;
  if (group_target_) SDL_QueryTexture(group_target_, nullptr, nullptr, &tw, &th);
  // The texture is kept between frames and made again only when the output size changes. It has to
  // match that size: while a target is set, SDL reports the target's size as the output size, and
  // viewport() must map nodes to the same pixels there as on the screen.
  if (!group_target_ || tw != w || th != h) {
    destroy_texture(group_target_);
    group_target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (group_target_) SDL_SetTextureBlendMode(group_target_, SDL_BLENDMODE_BLEND);
  }
  SDL_Texture* screen = SDL_GetRenderTarget(sdl_);
  draw_->flush();  // what lies behind the group goes to the frame first
  if (!group_target_ || SDL_SetRenderTarget(sdl_, group_target_) != 0) {
    // No pictures to draw into: the group fades layer by layer instead.
    for (size_t i = first; i < end; ++i) draw_node(nodes_[i]);
    return end;
  }
  draw_->set_clip(nullptr);
  // Makes the group's first clipped node set its clip again on the new target.
  clipping_ = false;
  draw_->clear({0, 0, 0, 0});
  for (size_t i = first; i < end; ++i) {
    UiNode whole = nodes_[i];
    // Takes the group's share back out: a node at 0.4 in a group at 0.5 is drawn at 0.8. Calling
    // draw_node directly also means that a flattened group nested in this one is not flattened
    // again.
    whole.alpha = std::min(1.f, whole.alpha / alpha);
    draw_node(whole);
  }
  draw_->set_clip(nullptr);
  clipping_ = false;
  // Must come while the texture is still the target, or the held calls would land on the screen.
  draw_->flush();
  SDL_SetRenderTarget(sdl_, screen);
  const auto a = static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
  draw_->copy(group_target_, {0, 0, w, h}, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {255, 255, 255, a},
              SDL_FLIP_NONE);
  return end;
}

void Renderer::draw_rounded(const UiNode& n, Color color, float radius) {
  // Nine patches: the disc's quadrants at the corners, its solid middle elsewhere.
  const Viewport vp = viewport();
  const Rect& r = n.local;
  // Held to half the shorter side so that opposite corners cannot cross: a 40 by 20 box gets at
  // most 10, and its middle row then has no height.
  const float rad = std::min({radius, r.w / 2, r.h / 2});
  const float xs[4] = {r.x, r.x + rad, r.x + r.w - rad, r.x + r.w};
  const float ys[4] = {r.y, r.y + rad, r.y + r.h - rad, r.y + r.h};
  // Both inner lines sit at 0.5, so each corner takes a quarter of the disc and the edge patches
  // stretch its middle line.
  const float us[4] = {0, 0.5f, 0.5f, 1};
  const float vs[4] = {1, 0.5f, 0.5f, 0};  // texture v runs downwards
  Vec2 p[4][4];
  for (int j = 0; j < 4; ++j) {
    // Neighbouring patches share these points, so they stay joined when the node is turned or
    // scaled.
    for (int i = 0; i < 4; ++i) p[j][i] = vp.to_window(n.to_canvas.apply({xs[i], ys[j]}));
  }
  SDL_Texture* disc = textures_->disc();
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Vec2 corners[4] = {p[j][i], p[j][i + 1], p[j + 1][i + 1], p[j + 1][i]};
      const Vec2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      // The middle samples only the disc's solid centre: a plain fill.
      fill_quad(corners, color, i == 1 && j == 1 ? nullptr : disc, uv);
    }
  }
}

// The border is four straight bands and four quarter rings that meet without overlapping, so a
// translucent colour keeps one strength all the way round.
void Renderer::draw_outline(const UiNode& n, Color color, float radius, float width) {
  const Viewport vp = viewport();
  const Rect& r = n.local;
  const float w = std::min({width, r.w / 2, r.h / 2});
  // At least the line's width, so the inner radius rad - w cannot go below zero. A radius of 0
  // with a width of 3 gives 3, and each corner becomes a filled quarter disc.
  const float rad = std::max(w, std::min({radius, r.w / 2, r.h / 2}));
  const auto at = [&](float x, float y) { return vp.to_window(n.to_canvas.apply({x, y})); };
  const auto band = [&](float x0, float y0, float x1, float y1) {
    const Vec2 corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
    fill_quad(corners, color);
  };
  band(r.x + rad, r.y, r.x + r.w - rad, r.y + w);              // bottom
  band(r.x + rad, r.y + r.h - w, r.x + r.w - rad, r.y + r.h);  // top
  band(r.x, r.y + rad, r.x + w, r.y + r.h - rad);              // left
  band(r.x + r.w - w, r.y + rad, r.x + r.w, r.y + r.h - rad);  // right
  constexpr int kSegments = 10;
  // The quarter rings' directions, the same for every outline: worked out once.
  struct Direction {
    float cos, sin;
  };
  static const auto kDirections = [] {
    constexpr float kQuarter = 1.5707963f;
    // Ten segments need eleven directions, because each segment also reads the one after it.
    std::array<std::array<Direction, kSegments + 1>, 4> d{};
    for (int corner = 0; corner < 4; ++corner) {
      for (int i = 0; i <= kSegments; ++i) {
        const float a = kQuarter * (static_cast<float>(corner) + static_cast<float>(i) / kSegments);
        d[static_cast<size_t>(corner)][static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
      }
    }
    return d;
  }();
  // In the order of kDirections: top right first, then anticlockwise with y up. Corner 1 spans 90
  // to 180 degrees, so its centre must be the top left one.
  const Vec2 centres[4] = {{r.x + r.w - rad, r.y + r.h - rad},
                           {r.x + rad, r.y + r.h - rad},
                           {r.x + rad, r.y + rad},
                           {r.x + r.w - rad, r.y + rad}};
  for (size_t corner = 0; corner < 4; ++corner) {
    const Vec2 c = centres[corner];
    for (size_t i = 0; i < kSegments; ++i) {
      const Direction d0 = kDirections[corner][i], d1 = kDirections[corner][i + 1];
      const float outer = rad, inner = rad - w;
      const Vec2 corners[4] = {
          at(c.x + outer * d0.cos, c.y + outer * d0.sin), at(c.x + outer * d1.cos, c.y + outer * d1.sin),
          at(c.x + inner * d1.cos, c.y + inner * d1.sin), at(c.x + inner * d0.cos, c.y + inner * d0.sin)};
      fill_quad(corners, color);
    }
  }
}

// A texture decides the path: with one, the image is a textured quad and its outline and corner
// radius are ignored. Without one it becomes an outline, a rounded box or a plain rectangle, tried
// in that order. A partly filled bar takes the last path, so its corners are square.
void Renderer::draw_image(const UiNode& n) {
  const Image& img = *n.object->get<Image>();
  Color color = button_tint(*n.object, img.color);
  color.a *= n.alpha;
  if (color.a <= 0.f) return;
  SDL_Texture* tex = textures_->get(img.sprite);
  if (!tex && img.outline > 0) return draw_outline(n, color, img.corner_radius, img.outline);
  if (!tex && img.corner_radius > 0 && img.fill == Image::Fill::None) {
    if (img.drop_shadow) {
      UiNode below = n;
      // Four units wider on each side and moved down: the shadow reaches 14 units below the box
      // and stops 6 short of its top. Its alpha follows the box's, so the two fade together.
      below.local = {n.local.x - 4, n.local.y - 14, n.local.w + 8, n.local.h + 8};
      draw_rounded(below, {0.12f, 0.05f, 0.3f, 0.28f * color.a}, img.corner_radius + 4);
    }
    draw_rounded(n, color, img.corner_radius);
    return;
  }
  Rect r = n.local;
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // v0 is the top of the picture
  if (tex && img.preserve_aspect) {
    int tw = 1, th = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float aspect = static_cast<float>(tw) / static_cast<float>(th);
    // Shrinks the longer side and centres the rest: a square picture in a 200 by 100 box becomes
    // 100 wide and moves 50 to the right.
    if (r.w / r.h > aspect) {
      const float w = r.h * aspect;
      r.x += (r.w - w) / 2;
      r.w = w;
    } else {
      const float h = r.w / aspect;
      r.y += (r.h - h) / 2;
      r.h = h;
    }
  }
  // Applied after the aspect fit, so the amount counts along the picture and not its empty
  // margins. The uv is cut together with the rectangle, so the picture is uncovered and not
  // squeezed. With y up, a vertical fill grows from the bottom: 0.25 keeps the lowest quarter, v
  // from 0.75 to 1.
  const float amount = std::clamp(img.fill_amount, 0.f, 1.f);
  if (img.fill == Image::Fill::Horizontal) {
    r.w *= amount;
    u1 = amount;
  } else if (img.fill == Image::Fill::Vertical) {
    r.h *= amount;
    v0 = 1 - amount;
  }
  if (r.w <= 0 || r.h <= 0) return;
  const Viewport vp = viewport();
  const Vec2 corners[4] = {
      vp.to_window(n.to_canvas.apply({r.x, r.y})), vp.to_window(n.to_canvas.apply({r.x + r.w, r.y})),
      vp.to_window(n.to_canvas.apply({r.x + r.w, r.y + r.h})), vp.to_window(n.to_canvas.apply({r.x, r.y + r.h}))};
  const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  fill_quad(corners, color, tex, uv);
}

namespace {
// Window pixels per local unit of a node: the viewport's scale times the
// node's own (a text on a scaled card is shaped at the size it is seen, in
// steps of an eighth, so a scale tween reshapes it only a few times).
float pixels_per_unit(const UiNode& n, float viewport_scale) {
  // The root of the determinant is the mean scale of the two axes and does not change with
  // rotation: 2 by 0.5 gives 1. A mirrored node has a negative determinant, hence the fabs.
  const float own = std::sqrt(std::fabs(n.to_canvas.a * n.to_canvas.d - n.to_canvas.b * n.to_canvas.c));
  // A scale of 0.9 becomes 7.2 eighths and rounds to 0.875. The floor of 0.125 keeps a node shrunk
  // to nothing from making callers divide by zero.
  return viewport_scale * std::max(0.125f, std::round(own * 8) / 8);
}
}  // namespace

// The font size in whole window pixels. With a minimum size set, fit picks the size from the box,
// which is measured in the same pixels. text_size and draw_text both ask here, so the measured
// text and the drawn one agree. The node must have a Text.
int Renderer::text_px(const UiNode& n) {
  const Text& t = *n.object->get<Text>();
  const float s = pixels_per_unit(n, viewport().scale());
  const int box_w = std::max(1, static_cast<int>(n.local.w * s));
  const int box_h = std::max(1, static_cast<int>(n.local.h * s));
  const int px = std::max(1, static_cast<int>(std::lround(t.font_size * s)));
  if (t.min_font_size <= 0) return px;
  const int min_px = std::max(1, static_cast<int>(std::lround(t.min_font_size * s)));
  return texts_->fit(t.text, px, min_px, t.face, t.wrap, box_w, box_h);
}

// Measures in window pixels and divides by the same scale, so the answer is in the node's local
// units. It is zero for a node without text and before the caches are open.
Vec2 Renderer::text_size(const UiNode& n) {
  const Text* t = n.object->get<Text>();
  if (!t || t->text.empty() || !texts_) return {};
  const float s = pixels_per_unit(n, viewport().scale());
  const int box_w = std::max(1, static_cast<int>(n.local.w * s));
  const TextExtent e = texts_->measure(t->text, text_px(n), t->face, t->wrap ? box_w : 0);
  return {static_cast<float>(e.w) / s, static_cast<float>(e.h) / s};
}

// The text is shaped in window pixels and laid out in local units by dividing by s: at s = 2, a
// texture 100 pixels wide covers 50 units. The node's transform then brings it back to about its
// own pixel size, which keeps the glyphs sharp.
void Renderer::draw_text(const UiNode& n) {
  const Text& t = *n.object->get<Text>();
  if (t.text.empty()) return;
  Color color = t.color;
  color.a *= n.alpha;
  if (color.a <= 0.f) return;
  const Viewport vp = viewport();
  const float s = pixels_per_unit(n, vp.scale());
  const int box_w = std::max(1, static_cast<int>(n.local.w * s));
  const int px = text_px(n);
  const int wrapped_align = t.align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                            : t.align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER;
  const TextTexture tt = texts_->get(t.text, px, t.face, t.wrap ? box_w : 0, wrapped_align);
  if (!tt.texture) return;
  // Alignment is inside the element's own rectangle, in canvas units.
  const float w = tt.w / s, h = tt.h / s;
  const Rect& r = n.local;
  float x = r.x, y = r.y;
  // Left and bottom are the starting values, so only the other alignments move the text. A text
  // wider than its box makes the difference negative, and a centred one then hangs over both sides
  // equally.
  if (t.align == Text::Align::Center) x = r.x + (r.w - w) / 2;
  if (t.align == Text::Align::Right) x = r.x + r.w - w;
  // Centred on its capitals, not on its face's line box (y runs up here).
  if (t.valign == Text::VAlign::Middle) y = r.y + (r.h - h) / 2 + tt.ink_drop / s;
  if (t.valign == Text::VAlign::Top) y = r.y + r.h - h;
  if (t.backing.a > 0) {
    // Drawn before the text so that it lies beneath. A text 40 units high gets 12 units of ground
    // on each side and 3 above and below, and the radius of half the height makes the ends round.
    UiNode ground = n;
    const float pad = h * 0.3f;
    ground.local = {x - pad, y - pad * 0.25f, w + 2 * pad, h + pad * 0.5f};
    Color c = t.backing;
    c.a *= n.alpha;
    draw_rounded(ground, c, ground.local.h / 2);
  }
  const Vec2 corners[4] = {vp.to_window(n.to_canvas.apply({x, y})), vp.to_window(n.to_canvas.apply({x + w, y})),
                           vp.to_window(n.to_canvas.apply({x + w, y + h})),
                           vp.to_window(n.to_canvas.apply({x, y + h}))};
  fill_quad(corners, color, tt.texture);
}

}  // namespace velora::platform
