/*
 * Copies a picture on the calling thread, then encodes and stores it on a background job. save()
 * checks the names and hands the copy to the job, which calls write_jpeg(), logs the outcome and
 * frees the copy.
 */
#include "platform/services/gallery.hpp"

#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace velora::platform {
namespace {
constexpr int kJpegQuality = 92;
}

bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

Status write_jpeg(SDL_Surface* pixels, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Error{"cannot make " + file.parent_path().string() + ": " + ec.message()};
  std::filesystem::path part = file;
  // Appends rather than replaces the extension: "a.jpg" becomes "a.jpg.part". Being in the same
  // folder, it can be renamed without crossing file systems.
  part += ".part";
  if (IMG_SaveJPG(pixels, part.c_str(), kJpegQuality) != 0) {
    std::filesystem::remove(part, ec);
    return Error{std::string("cannot encode ") + file.string() + ": " + IMG_GetError()};
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) {
    std::filesystem::remove(part, ec);
    return Error{"cannot sync " + part.string()};
  }
  std::filesystem::rename(part, file, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return Error{"cannot rename " + part.string() + ": " + ec.message()};
  }
  return Status::success();
}

void Gallery::save(const RuntimeImage& image, const std::string& album, const std::string& file_name) {
  // Both names become single path components, so neither can lead out of the pictures folder by a
  // slash or "..".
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
    // The job owns the copy and frees it whether or not the write succeeded.
    SDL_FreeSurface(copy);
  });
}

}  // namespace velora::platform
