#include "platform/render/texture_cache.hpp"

#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/render/runtime_image.hpp"
#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
// Scaled copies not drawn for this many frames are freed.
constexpr uint64_t kKeepScaledFrames = 120;
}  // namespace

TextureCache::~TextureCache() {
  forget_runtime_textures(renderer_);
  for (auto& [id, t] : textures_) {
    destroy_texture(t);
  }
  destroy_texture(disc_);
  infos_.clear();  // after the textures: their scaled copies belong to the same renderer
}

SDL_Texture* TextureCache::get(ImageAsset image) {
  if (!image) return nullptr;
  if (is_runtime_image(image)) return runtime_image_texture(image, renderer_);
  if (auto it = textures_.find(image.id); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (const auto* file = resources_.file_of(image)) {
    if (SDL_Surface* s = IMG_Load(file->c_str())) {
      std::unique_ptr<TextureInfo> info;
      texture = make_picture_texture(renderer_, s, format_, info);
      if (texture) infos_[texture] = std::move(info);
      SDL_FreeSurface(s);
    }
    if (!texture) {
      spdlog::warn("picture {} could not be loaded: {}", file->string(), SDL_GetError());
    }
  }
  textures_[image.id] = texture;
  return texture;
}

SDL_Texture* TextureCache::disc() {
  if (disc_) return disc_;
  constexpr int kSize = 128;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const float r = kSize / 2.f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      const float cover = std::clamp(r - d + 0.5f, 0.f, 1.f);
      const auto a = static_cast<uint8_t>(std::lround(cover * 255));
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, a);
    }
  }
  std::unique_ptr<TextureInfo> info;
  disc_ = make_picture_texture(renderer_, s, format_, info);
  if (disc_) infos_[disc_] = std::move(info);
  SDL_FreeSurface(s);
  return disc_;
}

void TextureCache::end_frame(uint64_t frame) {
  if (frame % kKeepScaledFrames != 0 || frame < kKeepScaledFrames) return;
  for (auto& [texture, info] : infos_) info->drop_scaled_before(frame - kKeepScaledFrames);
}

}  // namespace velora::platform
