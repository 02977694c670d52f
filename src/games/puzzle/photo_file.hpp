// Checks on a cached puzzle photo before it is decoded. A JPEG that was cut
// short still decodes (the missing rows come out grey), so a decoder error
// alone would not catch it: a whole JPEG starts with the SOI marker and ends
// with the EOI marker. Reads four bytes; run at level load, never per frame.
#pragma once

#include <filesystem>

namespace velora::puzzle {

bool is_whole_jpeg(const std::filesystem::path& file);

}  // namespace velora::puzzle
