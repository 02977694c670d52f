// Decoding downloaded pictures and encoding saved ones, as an interface the
// services own (Services::images()) and hand to the HTTP client, the gallery
// and sharing; SDL_image's is sdl_image_codec.hpp.
//
//   Result<Pixels> photo = images.decode(body);              // any thread
//   Result<std::string> jpeg = images.encode_jpeg(*photo, 92);
#pragma once

#include <string>
#include <string_view>

#include "platform/backend/pixels.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // PNG or JPEG bytes; the error says why they do not decode.
  virtual Result<Pixels> decode(std::string_view bytes) const = 0;
  // The encoded file's bytes; `quality` from 0 to 100.
  virtual Result<std::string> encode_jpeg(const Pixels& pixels, int quality) const = 0;
  // Called by a worker thread that used the codec, as it ends: what the codec
  // kept for that thread goes with it.
  virtual void end_thread() const {}
};

}  // namespace velora::platform
