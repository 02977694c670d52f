// The textures the renderer draws runtime pictures (runtime_image.hpp) with.
#pragma once

#include <SDL2/SDL.h>

#include "platform/render/runtime_image.hpp"

namespace velora::platform {

// The texture of a runtime picture for `renderer`, made on first use;
// nullptr once the picture is gone (or for any other id).
SDL_Texture* runtime_image_texture(ImageAsset image, SDL_Renderer* renderer);
// Destroys every runtime texture made for `renderer`, before it closes.
void forget_runtime_textures(SDL_Renderer* renderer);

}  // namespace velora::platform
