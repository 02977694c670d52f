#include "platform/render/png_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "platform/util/durable_file.hpp"

namespace velora::platform {
namespace {
// Level 1 and no row filter: our screens are flat colours and gradients,
// which deflate well unfiltered, and this is several times faster than the
// default level with adaptive filters.
constexpr int kZlibLevel = 1;
constexpr size_t kMaxStrips = 8;

// One strip of rows deflated on its own: a raw deflate stream ended with a
// sync flush (the last one finished), so the strips join into one stream.
struct Strip {
  const unsigned char* rows = nullptr;
  size_t size = 0;
  bool last = false;
  std::vector<unsigned char> out;
  uLong adler = 1;
  bool ok = false;
};

void deflate_strip(Strip& s) {
  z_stream z{};
  if (deflateInit2(&z, kZlibLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  s.out.resize(deflateBound(&z, static_cast<uLong>(s.size)) + 16);
  z.next_in = const_cast<Bytef*>(s.rows);
  z.avail_in = static_cast<uInt>(s.size);
  z.next_out = s.out.data();
  z.avail_out = static_cast<uInt>(s.out.size());
  const int result = deflate(&z, s.last ? Z_FINISH : Z_SYNC_FLUSH);
  s.ok = s.last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
  s.out.resize(s.out.size() - z.avail_out);
  deflateEnd(&z);
  s.adler = adler32(1, s.rows, static_cast<uInt>(s.size));
}

void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A PNG chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::string& out, const char type[4], const unsigned char* data, size_t size) {
  std::vector<unsigned char> head;
  put_u32(head, static_cast<uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (size) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<unsigned char> tail;
  put_u32(tail, static_cast<uint32_t>(crc));
  out.append(head.begin(), head.end());
  out.append(reinterpret_cast<const char*>(data), size);
  out.append(tail.begin(), tail.end());
}
}  // namespace

Status write_png(const SDL_Surface& frame, const std::filesystem::path& file) {
  if (frame.format->format != SDL_PIXELFORMAT_RGBA32) return Error{"the frame is not RGBA"};
  const auto w = static_cast<size_t>(frame.w), h = static_cast<size_t>(frame.h);
  if (w == 0 || h == 0) return Error{"the frame is empty"};
  // Scanlines as PNG stores them: a filter byte (0, none), then RGB.
  const size_t row_bytes = 1 + 3 * w;
  std::vector<unsigned char> rows(row_bytes * h);
  for (size_t y = 0; y < h; ++y) {
    const auto* from = static_cast<const unsigned char*>(frame.pixels) + y * static_cast<size_t>(frame.pitch);
    unsigned char* to = rows.data() + y * row_bytes;
    *to++ = 0;
    for (size_t x = 0; x < w; ++x, to += 3, from += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  // Strips of whole rows deflated side by side, one per core.
  const size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min(kMaxStrips, h));
  std::vector<Strip> strips(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t first = h * i / count, end = h * (i + 1) / count;
    strips[i].rows = rows.data() + first * row_bytes;
    strips[i].size = (end - first) * row_bytes;
    strips[i].last = i + 1 == count;
  }
  std::vector<std::thread> workers;
  for (size_t i = 1; i < count; ++i) workers.emplace_back(deflate_strip, std::ref(strips[i]));
  deflate_strip(strips[0]);
  for (std::thread& t : workers) t.join();

  // One zlib stream: its header, the strips in order, the Adler-32 of all rows.
  std::vector<unsigned char> idat = {0x78, 0x01};
  uLong adler = 1;
  for (const Strip& s : strips) {
    if (!s.ok) return Error{"PNG encoding failed"};
    idat.insert(idat.end(), s.out.begin(), s.out.end());
    adler = adler32_combine(adler, s.adler, static_cast<z_off_t>(s.size));
  }
  put_u32(idat, static_cast<uint32_t>(adler));

  std::vector<unsigned char> ihdr;
  put_u32(ihdr, static_cast<uint32_t>(w));
  put_u32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method change, not interlaced

  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::string png(kSignature.begin(), kSignature.end());
  png.reserve(png.size() + ihdr.size() + idat.size() + 64);
  put_chunk(png, "IHDR", ihdr.data(), ihdr.size());
  put_chunk(png, "IDAT", idat.data(), idat.size());
  put_chunk(png, "IEND", nullptr, 0);
  return write_file_atomically(file, png);
}

}  // namespace velora::platform
