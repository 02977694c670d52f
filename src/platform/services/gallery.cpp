#include "platform/services/gallery.hpp"

#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <string>

#include "platform/util/durable_file.hpp"

namespace velora::platform {
namespace {
constexpr int kJpegQuality = 92;

// An SDL stream that appends what is written to it to `bytes`.
SDL_RWops* memory_writer(std::string& bytes) {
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
    return count;
  };
  rw->close = [](SDL_RWops* self) {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}
}  // namespace

bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

Status write_jpeg(SDL_Surface* pixels, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Error{"cannot make " + file.parent_path().string() + ": " + ec.message()};
  std::string encoded;
  SDL_RWops* out = memory_writer(encoded);
  if (!out || IMG_SaveJPG_RW(pixels, out, /*freedst=*/1, kJpegQuality) != 0) {
    return Error{std::string("cannot encode ") + file.string() + ": " + IMG_GetError()};
  }
  return write_file_atomically(file, encoded);
}

void Gallery::save(const RuntimeImage& image, const std::string& album, const std::string& file_name) {
  if (!image || !is_plain_file_name(file_name) || !is_plain_file_name(album)) {
    spdlog::warn("gallery: nothing to save as '{}/{}'", album, file_name);
    return;
  }
  SDL_Surface* copy = SDL_DuplicateSurface(const_cast<SDL_Surface*>(image.surface()));
  if (!copy) return;
  const std::filesystem::path file = pictures_folder() / album / file_name;
  jobs_.run([copy, file] {
    if (auto saved = write_jpeg(copy, file); !saved) spdlog::warn("gallery: {}", saved.error());
    else spdlog::info("gallery: saved {}", file.string());
    SDL_FreeSurface(copy);
  });
}

}  // namespace velora::platform
