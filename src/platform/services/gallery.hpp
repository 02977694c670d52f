// The gallery: saves a picture as a JPEG into an album of the player's
// picture folder (see data_folder.hpp), e.g. ~/Pictures/<album>/.
//
//   engine.system<Gallery>().save(photo, "Velora Wallpaper", "202406150.jpg");
//
// The pixels are copied at once; encoding, writing and syncing run off the
// frame. The file appears complete or not at all (durable_file.hpp). The outcome is logged, not reported: callers do
// not wait for it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/backend/image_codec.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/services/background_jobs.hpp"
#include "platform/services/data_folder.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

// A plain file name: no folder part, not "." or "..", not empty.
bool is_plain_file_name(std::string_view name);
// Encodes `pixels` as a JPEG and writes it to `file` whole or not at all.
Status write_jpeg(const ImageCodec& images, const Pixels& pixels, const std::filesystem::path& file);

class Gallery : public EngineSystem {
 public:
  explicit Gallery(Engine& engine);

  // Nothing happens for an empty image or a file name that is not plain.
  void save(const RuntimeImage& image, const std::string& album, const std::string& file_name);
  // Blocks until every save has ended (tests, shutdown).
  void wait_idle() { jobs_.wait(); }

 private:
  const ImageCodec& images_;
  BackgroundJobs jobs_;
};

}  // namespace velora::platform
