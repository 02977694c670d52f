/*
 * Destroys textures and adds each one to a single process-wide atomic count, which other code can
 * compare over time.
 */
#include "platform/render/texture_lifetime.hpp"

#include <atomic>

namespace velora::platform {
namespace {
std::atomic<uint64_t> g_destroyed{0};
}  // namespace

void destroy_texture(SDL_Texture* texture) {
  if (!texture) return;
  SDL_DestroyTexture(texture);
  g_destroyed.fetch_add(1, std::memory_order_relaxed);
}

uint64_t textures_destroyed() { return g_destroyed.load(std::memory_order_relaxed); }

}  // namespace velora::platform
