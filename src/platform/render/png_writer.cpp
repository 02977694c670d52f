#include "platform/render/png_writer.hpp"

#include <spng.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velora::platform {
namespace {
// Level 1 and no row filter: about six times faster than the default level
// with adaptive filters, for files about a tenth larger (our screens are flat
// colours and gradients, which deflate well unfiltered).
constexpr int kZlibLevel = 1;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
struct ContextFreer {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

Error spng_failure(const char* what, int code) { return Error{std::string(what) + ": " + spng_strerror(code)}; }
}  // namespace

Status write_png(const SDL_Surface& frame, const std::filesystem::path& file) {
  if (frame.format->format != SDL_PIXELFORMAT_RGBA32) return Error{"the frame is not RGBA"};
  const auto w = static_cast<size_t>(frame.w), h = static_cast<size_t>(frame.h);
  std::vector<unsigned char> rgb(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    const auto* from = static_cast<const unsigned char*>(frame.pixels) + y * static_cast<size_t>(frame.pitch);
    unsigned char* to = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x) {
      to[3 * x] = from[4 * x];
      to[3 * x + 1] = from[4 * x + 1];
      to[3 * x + 2] = from[4 * x + 2];
    }
  }
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) return Error{"cannot write " + file.string()};
  std::unique_ptr<spng_ctx, ContextFreer> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Error{"PNG encoder: out of memory"};
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(w);
  ihdr.height = static_cast<uint32_t>(h);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  if (int e = spng_set_png_file(ctx.get(), out.get())) return spng_failure("PNG file", e);
  if (int e = spng_set_ihdr(ctx.get(), &ihdr)) return spng_failure("PNG header", e);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kZlibLevel);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  if (int e = spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
    return spng_failure("PNG encoding", e);
  }
  ctx.reset();
  if (std::fflush(out.get()) != 0) return Error{"cannot write " + file.string()};
  return {};
}

}  // namespace velora::platform
