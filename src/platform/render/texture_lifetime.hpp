// Every texture the renderer draws is destroyed through here, so that a
// picture kept from earlier frames (steady_layer.hpp) can tell when a
// texture it was drawn from may have gone: SDL gives a new texture the
// freed one's address at once, and the address alone cannot tell them apart.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace velora::platform {

// SDL_DestroyTexture, counted (nullptr: nothing).
void destroy_texture(SDL_Texture* texture);
// How many textures destroy_texture() has destroyed so far.
uint64_t textures_destroyed();

}  // namespace velora::platform
