#include "platform/render/runtime_image.hpp"

#include "platform/render/runtime_textures.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
constexpr uint32_t kRuntimeBit = 0x80000000u;

struct Picture {
  Pixels pixels;
  std::vector<std::pair<SDL_Renderer*, SDL_Texture*>> textures;
};

// Process-wide, as the SDL surfaces it holds are: a picture is a value made
// wherever one arrives (a finished download) and may be kept past the engine
// that showed it; ids are never reused, so no engine can draw another's
// picture by mistake. The texture cache that draws them knows only the renderer.
struct Registry {
  std::unordered_map<uint32_t, Picture> pictures;
  uint32_t next = 1;
};
Registry& registry() {
  static Registry r;
  return r;
}

const Picture* find(ImageAsset image) {
  if (!is_runtime_image(image)) return nullptr;
  auto& pictures = registry().pictures;
  auto it = pictures.find(image.id);
  return it == pictures.end() ? nullptr : &it->second;
}
}  // namespace

bool is_runtime_image(ImageAsset image) { return (image.id & kRuntimeBit) != 0; }

RuntimeImage RuntimeImage::adopt(Pixels pixels) {
  RuntimeImage made;
  if (!pixels) return made;
  Registry& r = registry();
  made.asset_ = ImageAsset{kRuntimeBit | r.next};
  r.next = r.next + 1 == kRuntimeBit ? 1 : r.next + 1;
  r.pictures[made.asset_.id].pixels = std::move(pixels);
  return made;
}

RuntimeImage::~RuntimeImage() { reset(); }

RuntimeImage& RuntimeImage::operator=(RuntimeImage&& other) noexcept {
  if (this != &other) {
    // The picture held so far is released first; without the self check, a self-move would destroy
    // the picture it should keep.
    reset();
    asset_ = std::exchange(other.asset_, {});
  }
  return *this;
}

void RuntimeImage::reset() {
  if (!asset_) return;
  auto& pictures = registry().pictures;
  if (auto it = pictures.find(asset_.id); it != pictures.end()) {
    for (auto& [renderer, texture] : it->second.textures) destroy_texture(texture);
    pictures.erase(it);
  }
  asset_ = {};
}

int RuntimeImage::width() const {
  const Pixels* p = pixels();
  return p ? p->width : 0;
}

int RuntimeImage::height() const {
  const Pixels* p = pixels();
  return p ? p->height : 0;
}

const Pixels* RuntimeImage::pixels() const {
  const Picture* p = find(asset_);
  return p ? &p->pixels : nullptr;
}

SDL_Texture* runtime_image_texture(ImageAsset image, SDL_Renderer* renderer) {
  auto* picture = const_cast<Picture*>(find(image));
  if (!picture) return nullptr;
  for (auto& [owner, texture] : picture->textures) {
    if (owner == renderer) return texture;
  }
  // SDL only reads the pixels it is lent here.
  Pixels& pixels = picture->pixels;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                            pixels.pitch(), SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  picture->textures.emplace_back(renderer, texture);
  return texture;
}

void forget_runtime_textures(SDL_Renderer* renderer) {
  for (auto& [id, picture] : registry().pictures) {
    auto& list = picture.textures;
    for (auto& [owner, texture] : list) {
      if (owner == renderer) destroy_texture(texture);
    }
    std::erase_if(list, [renderer](const auto& entry) { return entry.first == renderer; });
  }
}

}  // namespace velora::platform
