/*
 * Checks the names, copies the pixels and hands encoding and writing to a background job, which
 * logs the outcome.
 */
#include "platform/services/gallery.hpp"

#include <spdlog/spdlog.h>

#include <string>

#include "platform/services/services.hpp"
#include "platform/util/durable_file.hpp"

namespace velora::platform {
namespace {
constexpr int kJpegQuality = 92;
}  // namespace

bool is_plain_file_name(std::string_view name) {
  // A slash would lead into another folder, and a NUL byte would cut the name short in system
  // calls.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

Status write_jpeg(const ImageCodec& images, const Pixels& pixels, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Error{"cannot make " + file.parent_path().string() + ": " + ec.message()};
  // Encoded before the file is touched, so a failed encode leaves an existing picture alone.
  Result<std::string> encoded = images.encode_jpeg(pixels, kJpegQuality);
  if (!encoded) return Error{"cannot encode " + file.string() + ": " + encoded.error()};
  return write_file_atomically(file, *encoded);
}

// jobs_ is declared after images_, so it is built with the codec already bound and destroyed
// first, joining its threads.
Gallery::Gallery(Engine& engine)
    : images_(engine.services().images()), jobs_([&images = images_] { images.end_thread(); }) {}

void Gallery::save(const RuntimeImage& image, const std::string& album, const std::string& file_name) {
  if (!image || !is_plain_file_name(file_name) || !is_plain_file_name(album)) {
    spdlog::warn("gallery: nothing to save as '{}/{}'", album, file_name);
    return;
  }
  const Pixels* pixels = image.pixels();
  if (!pixels) return;
  const std::filesystem::path file = pictures_folder() / album / file_name;
  // The job owns its copy of the pixels, so the image may change or go away meanwhile.
  jobs_.run([this, copy = *pixels, file] {
    if (auto saved = write_jpeg(images_, copy, file); !saved) spdlog::warn("gallery: {}", saved.error());
    else spdlog::info("gallery: saved {}", file.string());
  });
}

}  // namespace velora::platform
