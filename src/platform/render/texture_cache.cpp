/*
 * Turns image handles into SDL textures and remembers each outcome by image id, a failure as
 * nullptr. get() decodes a single picture on the calling thread, while load() decodes a batch on
 * several threads; both pass the surface to keep(), which makes the texture on the calling thread.
 * Each picture texture carries a raw pointer to a TextureInfo owned by infos_, so an entry there
 * has to last as long as its texture. end_frame() thins out the scaled copies those entries hold.
 */
#include "platform/render/texture_cache.hpp"

#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "platform/render/runtime_textures.hpp"
#include "platform/render/texture_lifetime.hpp"

namespace velora::platform {
namespace {
// Scaled copies not drawn for this many frames are freed.
constexpr uint64_t kKeepScaledFrames = 120;

// The picture in `file`, decoded and converted to `format`; any thread.
SDL_Surface* decode(const std::filesystem::path& file, Uint32 format) {
  SDL_Surface* decoded = IMG_Load(file.c_str());
  // A failed load leaves here as well, so the null test has to come before the format is read.
  if (!decoded || decoded->format->format == format) return decoded;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, format, 0);
  SDL_FreeSurface(decoded);
  return converted;
}
}  // namespace

TextureCache::~TextureCache() {
  forget_runtime_textures(renderer_);
  // Failed pictures are in the map as nullptr, which destroy_texture() ignores.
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
  const auto* file = resources_.file_of(image);
  // Remembered like a failed decode, but without a warning in the log.
  if (!file) return textures_[image.id] = nullptr;
  return keep(image, *file, decode(*file, format_));
}

void TextureCache::load(std::span<const ImageAsset> images) {
  to_load_.clear();
  for (ImageAsset image : images) {
    if (!image || is_runtime_image(image) || textures_.contains(image.id)) continue;
    // A picture listed twice would be decoded twice, and the second keep() would overwrite the
    // only pointer to the first texture.
    if (std::find(to_load_.begin(), to_load_.end(), image) == to_load_.end()) to_load_.push_back(image);
  }
  if (to_load_.size() < 2) return;  // get() decodes a single one as well
  // SDL_image sets up its decoders on first use, which only one thread may do.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  struct Decoded {
    SDL_Surface* surface = nullptr;
    std::string error;  // SDL's errors are the thread's own
  };
  auto decode_on_worker = [format = format_](const std::filesystem::path* file) {
    Decoded d;
    if (file && !(d.surface = decode(*file, format))) d.error = SDL_GetError();
    return d;
  };
  // A worker's SDL calls leave it per-thread state (its error text) that
  // only the thread itself can free, as it ends.
  auto decode_and_end_thread = [&decode_on_worker](const std::filesystem::path* file) {
    Decoded d = decode_on_worker(file);
    // This must follow the decode: the error text is by then copied into `d`, and the cleanup
    // frees SDL's own copy.
    SDL_TLSCleanup();
    return d;
  };
  std::vector<std::future<Decoded>> decoding;
  // Starts at 1 because the calling thread decodes picture 0 itself: three pictures take two
  // workers.
  for (size_t i = 1; i < to_load_.size(); ++i) {
    decoding.push_back(std::async(std::launch::async, decode_and_end_thread, resources_.file_of(to_load_[i])));
  }
  for (size_t i = 0; i < to_load_.size(); ++i) {
    // Picture i is the result of worker i - 1. The workers already run while picture 0 is decoded
    // here, and get() blocks until its own worker is done.
    Decoded d = i == 0 ? decode_on_worker(resources_.file_of(to_load_[0])) : decoding[i - 1].get();
    const auto* file = resources_.file_of(to_load_[i]);
    if (!file) {
      textures_[to_load_[i].id] = nullptr;
      continue;
    }
    // Moves the worker's error to this thread, where keep() reads it for the log. The "%s" stops a
    // percent sign in the text from being taken as a format.
    if (!d.surface) SDL_SetError("%s", d.error.c_str());
    keep(to_load_[i], *file, d.surface);
  }
}

SDL_Texture* TextureCache::keep(ImageAsset image, const std::filesystem::path& file, SDL_Surface* surface) {
  SDL_Texture* texture = nullptr;
  if (surface) {
    std::unique_ptr<TextureInfo> info;
    texture = make_picture_texture(renderer_, surface, format_, info);
    // Moving the unique_ptr leaves the TextureInfo at its address, so the pointer stored in the
    // texture stays valid.
    if (texture) infos_[texture] = std::move(info);
    SDL_FreeSurface(surface);
  }
  if (!texture) spdlog::warn("picture {} could not be loaded: {}", file.string(), SDL_GetError());
  textures_[image.id] = texture;
  return texture;
}

SDL_Texture* TextureCache::disc() {
  // Unlike a picture, a disc that could not be made is tried again on the next call.
  if (disc_) return disc_;
  constexpr int kSize = 128;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const float r = kSize / 2.f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // Full cover up to half a pixel inside the radius, none from half a pixel outside it. With r
      // = 64, a distance of 63.5 gives 1, 64 gives 0.5 (alpha 128) and 64.5 gives 0.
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
  // Works on every 120th frame only: at frame 240 it frees copies last drawn before frame 120.
  // Frame 0 also divides evenly, so the second test keeps the unsigned subtraction below from
  // wrapping.
  if (frame % kKeepScaledFrames != 0 || frame < kKeepScaledFrames) return;
  for (auto& [texture, info] : infos_) info->drop_scaled_before(frame - kKeepScaledFrames);
}

}  // namespace velora::platform
