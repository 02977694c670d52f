// Where the build put its generated content, and small readers for the tests.
#pragma once

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output.hpp"

namespace content_test {

inline const contentgen::OutputTree kContent{VELORA_CONTENT_DIR, std::filesystem::path(VELORA_CONTENT_DIR) / "served"};

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The served file behind an address written with the {server} token.
inline std::filesystem::path served_file(const std::string& address) {
  const std::string token = "{server}/";
  if (address.rfind(token, 0) != 0) return {};
  return kContent.served / address.substr(token.size());
}

// Decoded with the game's decoder as 32-bit ARGB; null when it does not decode.
struct Picture {
  SDL_Surface* surface = nullptr;
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  uint32_t pixel(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
  }
  int alpha(int x, int y) const { return static_cast<int>(pixel(x, y) >> 24); }
};

}  // namespace content_test
