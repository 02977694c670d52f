// Writing a drawn frame as a PNG, quickly: zlib at level 1 without row
// filters, the rows deflated in strips side by side on the machine's cores
// and joined into the one stream a PNG holds. A screenshot is an opaque
// frame, so it is written as 8-bit RGB (no alpha channel to compress). The
// file appears whole or not at all (durable_file.hpp).
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>

#include "platform/util/result.hpp"

namespace velora::platform {

// `frame` must be SDL_PIXELFORMAT_RGBA32; its alpha is dropped.
Status write_png(const SDL_Surface& frame, const std::filesystem::path& file);

}  // namespace velora::platform
