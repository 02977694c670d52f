/*
 * Compares the first two and last two bytes of a file with the JPEG start and end markers,
 * whatever lies between.
 */
#include "games/puzzle/photo_file.hpp"

#include <fstream>

namespace velora::puzzle {

bool is_whole_jpeg(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  unsigned char head[2] = {}, tail[2] = {};
  in.read(reinterpret_cast<char*>(head), 2);
  in.seekg(-2, std::ios::end);
  in.read(reinterpret_cast<char*>(tail), 2);
  // Also catches a file shorter than two bytes, on which the first read already fails.
  if (!in) return false;
  return head[0] == 0xFF && head[1] == 0xD8 && tail[0] == 0xFF && tail[1] == 0xD9;
}

}  // namespace velora::puzzle
