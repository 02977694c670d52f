/*
 * Decodes pictures into RGBA bytes and encodes them as JPEG, both in memory. Each way wraps the
 * caller's or the result's pixel buffer in an SDL surface that borrows it, so SDL reads or writes
 * those bytes directly. Encoding writes through a small stream that grows a string.
 */
#include "platform/backend/sdl_image_codec.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <climits>

namespace velora::platform {
namespace {
// An SDL stream that appends what is written to it to `bytes`.
SDL_RWops* memory_writer(std::string& bytes) {
  // The stream keeps only a pointer to `bytes`, so the string must outlive it; closing frees the
  // stream and leaves the string alone.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL counts written items here, not bytes: 10 items of size 4 append 40 bytes and return 10.
    return count;
  };
  rw->close = [](SDL_RWops* self) {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

std::string sdl_error() { return IMG_GetError(); }
}  // namespace

SdlImageCodec::SdlImageCodec() { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); }

Result<Pixels> SdlImageCodec::decode(std::string_view bytes) const {
  // SDL_RWFromConstMem takes the size as an int, so a larger one would not survive the cast.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return Error{"the picture is too large"};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // With freesrc set, the stream is closed whether or not the decoding works.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, /*freesrc=*/1) : nullptr;
  if (!loaded) return Error{sdl_error()};
  // One pass from whatever the file held (a palette, no alpha) straight
  // into our bytes, copied as they are, not blended.
  Pixels out = Pixels::blank(loaded->w, loaded->h);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), out.width, out.height, 32, out.pitch(),
                                                           SDL_PIXELFORMAT_RGBA32);
  // Blending would darken translucent pixels: a red of 200 at alpha 128 over the blank target
  // would come out near 100.
  const bool copied = target && SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE) == 0 &&
                      SDL_BlitSurface(loaded, nullptr, target, nullptr) == 0;
  SDL_FreeSurface(target);
  SDL_FreeSurface(loaded);
  if (!copied) return Error{sdl_error()};
  return out;
}

Result<std::string> SdlImageCodec::encode_jpeg(const Pixels& pixels, int quality) const {
  if (!pixels) return Error{"no pixels"};
  // SDL only reads the pixels it is lent here.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width,
                                                            pixels.height, 32, pixels.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!surface) return Error{sdl_error()};
  std::string encoded;
  SDL_RWops* out = memory_writer(encoded);
  // Saving closes the stream on success and on failure. A stream that could not be made counts as
  // a failed write.
  const bool written = out && IMG_SaveJPG_RW(surface, out, /*freedst=*/1, quality) == 0;
  SDL_FreeSurface(surface);
  if (!written) return Error{sdl_error()};
  return encoded;
}

// Frees SDL's storage for the calling thread, so it has to run on the thread that is ending.
void SdlImageCodec::end_thread() const { SDL_TLSCleanup(); }

}  // namespace velora::platform
