/*
 * Gives the pages of an Ogg file a chosen stream serial, and derives such a number from audio
 * samples. The file is loaded whole, patched page by page in memory and written back only once the
 * last page has parsed, so malformed input returns an error with the file untouched. Each page's
 * checksum covers its serial and must be renewed with it.
 */
#include "ogg_serial.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace contentgen::audio {
namespace {

using velora::platform::Error;
using velora::platform::Status;

// An Ogg page header (RFC 3533): "OggS", version, flags, granule position
// (8), serial (4), sequence (4), checksum (4), segment count, segment table.
constexpr size_t kHeaderBytes = 27, kSerialAt = 14, kChecksumAt = 22, kSegmentCountAt = 26;

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, starting at zero.
const std::array<uint32_t, 256>& crc_table() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      // Each entry is the effect of one leading byte, so page_checksum can advance eight bits per
      // lookup.
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

uint32_t page_checksum(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ crc_table()[((crc >> 24) ^ page[i]) & 0xff];
  return crc;
}

void put_le32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

Status set_ogg_serial(const std::filesystem::path& path, uint32_t serial) {
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path.string() + ": cannot read"};
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t at = 0;
  while (at < bytes.size()) {
    uint8_t* page = bytes.data() + at;
    if (bytes.size() - at < kHeaderBytes || std::memcmp(page, "OggS", 4) != 0)
      return Error{path.string() + ": not an Ogg page at byte " + std::to_string(at)};
    const size_t segments = page[kSegmentCountAt];
    if (bytes.size() - at < kHeaderBytes + segments) return Error{path.string() + ": a page header is cut short"};
    size_t size = kHeaderBytes + segments;
    // The segment table holds the body's lengths: two segments of 255 and 10 make a page of 27 + 2
    // + 265 = 294 bytes.
    for (size_t s = 0; s < segments; ++s) size += page[kHeaderBytes + s];
    if (bytes.size() - at < size) return Error{path.string() + ": a page is cut short"};
    put_le32(page + kSerialAt, serial);
    // The checksum is defined over the page with its own field zeroed, so clear it after setting
    // the serial and before computing.
    put_le32(page + kChecksumAt, 0);
    put_le32(page + kChecksumAt, page_checksum(page, size));
    at += size;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return Error{path.string() + ": cannot write"};
  return Status::success();
}

uint32_t serial_of_samples(std::span<const float> samples) {
  uint32_t hash = 2166136261u;  // FNV-1a over the samples' bits
  for (float sample : samples) {
    uint32_t bits = 0;
    std::memcpy(&bits, &sample, sizeof bits);
    // Shifting takes the low byte first whatever the machine's byte order, so equal sample bits
    // give equal serials.
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 16777619u;
  }
  return hash;
}

}  // namespace contentgen::audio
