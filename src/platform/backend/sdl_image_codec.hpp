// SDL_image's decoders and JPEG encoder behind ImageCodec. Make it on the
// main thread (it sets SDL_image up there, before any worker decodes); after
// that every call may come from any thread.
#pragma once

#include "platform/backend/image_codec.hpp"

namespace velora::platform {

class SdlImageCodec : public ImageCodec {
 public:
  SdlImageCodec();
  Result<Pixels> decode(std::string_view bytes) const override;
  Result<std::string> encode_jpeg(const Pixels& pixels, int quality) const override;
  // SDL keeps its error texts per thread.
  void end_thread() const override;
};

}  // namespace velora::platform
