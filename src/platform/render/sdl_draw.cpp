#include "platform/render/sdl_draw.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/texture_info.hpp"
#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
// A size must hold this many frames running before a scaled copy is made, so
// a picture that grows or shrinks under a tween is never copied at every size.
constexpr int kSteadyFrames = 3;
// Copies per picture: a backdrop seldom shows at more than one or two sizes.
constexpr size_t kMaxScaledCopies = 4;

// A tint is baked only into a whole picture drawn at least this large: the
// pieces of a nine-patch would each want a copy of their own.
constexpr float kTintedCopyArea = 64 * 64;

bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
bool white(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }
bool same_tint(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

int texel(float uv, int size) { return static_cast<int>(std::lround(uv * static_cast<float>(size))); }

// A rectangle on whole pixels, so that pieces meeting at an edge (the nine
// patches of a rounded panel) leave no gap and overlap nowhere. A side meant
// as long as the texture's (a text, a picture at its own size) keeps that
// length despite rounding in its placement.
float snap_length(float from, float to, int texture_length, float& start) {
  // Truncated, as SDL places a rectangle's corner itself.
  start = std::trunc(from);
  if (std::fabs((to - from) - static_cast<float>(texture_length)) < 0.01f) return static_cast<float>(texture_length);
  return std::trunc(to) - start;
}

SDL_FRect snapped(float x0, float x1, float y0, float y1, int texture_w, int texture_h) {
  SDL_FRect r{};
  r.w = snap_length(x0, x1, texture_w, r.x);
  r.h = snap_length(y0, y1, texture_h, r.y);
  return r;
}

// A blended copy of a whole texture at its own size, upright and on whole
// pixels, need only copy the texture's ink box: a fully transparent pixel
// leaves the target as it was, tinted or not. False: nothing would show.
bool trim_to_ink(SDL_Texture* texture, SDL_Rect& src, SDL_FRect& dst) {
  const TextureInfo* info = texture_info(texture);
  if (!info || src.x != 0 || src.y != 0) return true;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  if (src.w != tw || src.h != th || dst.w != static_cast<float>(tw) || dst.h != static_cast<float>(th) ||
      dst.x != std::floor(dst.x) || dst.y != std::floor(dst.y)) {
    return true;
  }
  const SDL_Rect& ink = info->ink;
  if (ink.w <= 0 || ink.h <= 0) return false;
  src = ink;
  dst = {dst.x + static_cast<float>(ink.x), dst.y + static_cast<float>(ink.y), static_cast<float>(ink.w),
         static_cast<float>(ink.h)};
  return true;
}

bool along_x(Vec2 d) { return near(d.y, 0); }
bool along_y(Vec2 d) { return near(d.x, 0); }

// How a quad's texture lies on it when its corners make a rectangle along the
// axes and its texture coordinates a rectangle of the texture. `turned`: the
// texture's u runs down the window (a quarter turn clockwise before the
// flips); flip_u and flip_v mirror the texture along u and v before that.
struct UprightMapping {
  bool upright = false;
  bool turned = false, flip_u = false, flip_v = false;
};

UprightMapping upright_mapping(const Vec2 c[4], const Vec2 uv[4]) {
  const Vec2 e1 = c[1] - c[0], e3 = c[3] - c[0];
  const Vec2 t1 = uv[1] - uv[0], t3 = uv[3] - uv[0];
  const Vec2 far = c[1] + e3, uv_far = uv[1] + t3;
  UprightMapping m;
  if (!near(far.x, c[2].x) || !near(far.y, c[2].y) || !near(uv_far.x, uv[2].x) || !near(uv_far.y, uv[2].y)) return m;
  if (!((along_x(e1) && along_y(e3)) || (along_y(e1) && along_x(e3)))) return m;
  // The window direction of the texture's +u and +v (a zero step samples one
  // texel, whose direction does not matter).
  Vec2 u_dir, v_dir;
  if (along_x(t1) && along_y(t3)) {
    u_dir = t1.x < 0 ? e1 * -1.f : e1;
    v_dir = t3.y < 0 ? e3 * -1.f : e3;
  } else if (along_y(t1) && along_x(t3)) {
    u_dir = t3.x < 0 ? e3 * -1.f : e3;
    v_dir = t1.y < 0 ? e1 * -1.f : e1;
  } else {
    return m;
  }
  m.upright = true;
  m.turned = along_y(u_dir);
  // Turned clockwise, an unflipped +u runs down the window and +v to the left.
  m.flip_u = m.turned ? u_dir.y < 0 : u_dir.x < 0;
  m.flip_v = m.turned ? v_dir.x > 0 : v_dir.y < 0;
  return m;
}
}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer, Uint32 target_format) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_ && target_format != 0) steady_ = std::make_unique<SteadyLayer>(renderer, target_format);
}

void SdlDraw::set_shortcuts(bool on) {
  shortcuts_ = on;
  if (steady_) steady_->forget();
}

SdlDraw::~SdlDraw() {
  for (SDL_Texture* t : retired_) destroy_texture(t);
}

void SdlDraw::clear(SDL_Color color) { frame_.commands.push_back({.kind = DrawCommand::Kind::Clear, .color = color}); }

void SdlDraw::set_clip(const SDL_Rect* clip) {
  DrawCommand c{.kind = clip ? DrawCommand::Kind::Clip : DrawCommand::Kind::NoClip};
  if (clip) c.rect = *clip;
  frame_.commands.push_back(c);
}

void SdlDraw::fill_rect(const SDL_FRect& dst, SDL_Color color) {
  // Full opacity replaces what is below: no per-pixel blend needed.
  const SDL_BlendMode blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  frame_.commands.push_back({.kind = DrawCommand::Kind::FillRect, .color = color, .blend = blend, .dst = dst});
}

SDL_Texture* SdlDraw::scaled_copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
  TextureInfo* info = texture_info(texture);
  // The software renderer draws a rectangle at its truncated size.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (!software_ || !info || !info->keeps_copies || w <= 0 || h <= 0 || (w == src.w && h == src.h && white(tint))) {
    return nullptr;
  }
  auto it = std::find_if(info->scaled.begin(), info->scaled.end(), [&](const TextureInfo::Scaled& s) {
    return s.w == w && s.h == h && SDL_RectEquals(&s.src, &src) && same_tint(s.tint, tint);
  });
  if (it == info->scaled.end()) {
    if (info->scaled.size() >= kMaxScaledCopies) {
      auto oldest = std::min_element(info->scaled.begin(), info->scaled.end(),
                                     [](const auto& a, const auto& b) { return a.last_frame < b.last_frame; });
      // A call of this frame may still name it: it goes once the frame is drawn.
      if (oldest->texture) retired_.push_back(oldest->texture);
      info->scaled.erase(oldest);
    }
    info->scaled.push_back({.src = src, .w = w, .h = h, .tint = tint});
    it = info->scaled.end() - 1;
  }
  TextureInfo::Scaled& s = *it;
  if (s.last_frame != frame_number_) s.streak = s.last_frame + 1 == frame_number_ ? s.streak + 1 : 1;
  s.last_frame = frame_number_;
  if (s.texture || s.streak < kSteadyFrames) return s.texture;

  Uint32 format = 0;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  s.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!s.texture) return nullptr;
  // The same stretch and tint SDL makes on every draw otherwise, made once:
  // unblended, alpha untouched, into a copy then drawn with the draw's own
  // alpha and blending.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, s.texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderCopy(renderer_, texture, &src, nullptr);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
  return s.texture;
}

void SdlDraw::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color modulation,
                   SDL_RendererFlip flip, double angle) {
  const TextureInfo* info = texture_info(texture);
  const bool opaque = info && info->opaque && modulation.a == 255;
  SDL_Rect from = src;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const bool bake_tint = shortcuts_ && !white(modulation) && src.x == 0 && src.y == 0 && src.w == tw && src.h == th &&
                         dst.w * dst.h >= kTintedCopyArea;
  const SDL_Color tint = bake_tint ? modulation : SDL_Color{255, 255, 255, 255};
  if (SDL_Texture* scaled = scaled_copy(texture, src, dst, tint)) {
    texture = scaled;
    from = {0, 0, static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (bake_tint) modulation = {255, 255, 255, modulation.a};
  }
  const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_FRect to = dst;
  const bool trimmable = software_ && shortcuts_ && blend == SDL_BLENDMODE_BLEND && angle == 0 && flip == SDL_FLIP_NONE;
  if (trimmable && !trim_to_ink(texture, from, to)) return;
  frame_.commands.push_back({.kind = DrawCommand::Kind::Copy,
                             .color = modulation,
                             .blend = blend,
                             .texture = texture,
                             .rect = from,
                             .dst = to,
                             .flip = flip,
                             .angle = angle});
}

void SdlDraw::geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertex_count, const int* indices,
                       int index_count) {
  frame_.commands.push_back({.kind = DrawCommand::Kind::Geometry,
                             .texture = texture,
                             .first_vertex = static_cast<int>(frame_.vertices.size()),
                             .vertex_count = vertex_count,
                             .first_index = static_cast<int>(frame_.indices.size()),
                             .index_count = index_count});
  frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + vertex_count);
  frame_.indices.insert(frame_.indices.end(), indices, indices + index_count);
}

void SdlDraw::flush() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const DrawList* drawn = &frame_;
  if (shortcuts_) {
    // Only a frame's first calls onto the renderer's own target can begin
    // with the steady picture: a flattened group's are drawn elsewhere.
    const bool layered = steady_ && frame_begins_ && !SDL_GetRenderTarget(renderer_);
    culling_pass_.cull(layered ? steady_->use(frame_, w, h, layered_) : frame_, w, h, culled_);
    drawn = &culled_;
  }
  frame_begins_ = false;
  if (recording_) append(*recording_, *drawn);
  play(renderer_, *drawn);
  frame_.clear();
  for (SDL_Texture* t : retired_) destroy_texture(t);
  retired_.clear();
}

void SdlDraw::append(DrawList& to, const DrawList& from) {
  const int first_vertex = static_cast<int>(to.vertices.size()), first_index = static_cast<int>(to.indices.size());
  for (DrawCommand c : from.commands) {
    c.first_vertex += first_vertex;
    c.first_index += first_index;
    to.commands.push_back(c);
  }
  to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
  to.indices.insert(to.indices.end(), from.indices.begin(), from.indices.end());
}

void SdlDraw::quad(const Vec2 c[4], SDL_Color color, SDL_Texture* texture, const Vec2 uv[4]) {
  const UprightMapping m = upright_mapping(c, uv);
  if (!m.upright) {
    const SDL_Vertex v[4] = {{{c[0].x, c[0].y}, color, {uv[0].x, uv[0].y}},
                             {{c[1].x, c[1].y}, color, {uv[1].x, uv[1].y}},
                             {{c[2].x, c[2].y}, color, {uv[2].x, uv[2].y}},
                             {{c[3].x, c[3].y}, color, {uv[3].x, uv[3].y}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    geometry(texture, v, 4, kIndices, 6);
    return;
  }
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
  if (!texture) {
    const SDL_FRect dst = snapped(x0, x1, y0, y1, 0, 0);
    if (dst.w > 0 && dst.h > 0) fill_rect(dst, color);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const int sx0 = texel(std::min(uv[0].x, uv[2].x), tw), sx1 = texel(std::max(uv[0].x, uv[2].x), tw);
  const int sy0 = texel(std::min(uv[0].y, uv[2].y), th), sy1 = texel(std::max(uv[0].y, uv[2].y), th);
  // A sliver of the texture (a stretched middle texel) still samples one texel.
  const SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
  const SDL_FRect box = m.turned ? snapped(x0, x1, y0, y1, src.h, src.w) : snapped(x0, x1, y0, y1, src.w, src.h);
  if (box.w <= 0 || box.h <= 0) return;
  int flip = SDL_FLIP_NONE;
  if (m.flip_u) flip |= SDL_FLIP_HORIZONTAL;
  if (m.flip_v) flip |= SDL_FLIP_VERTICAL;
  if (!m.turned) {
    copy(texture, src, box, color, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // A quarter turn clockwise about the top-left corner lays the texture's
  // width down the box's height, from its top-right corner.
  const SDL_FRect dst{box.x + box.w, box.y, box.h, box.w};
  copy(texture, src, dst, color, static_cast<SDL_RendererFlip>(flip), 90);
}

}  // namespace velora::platform
