/*
 * Formats numbers the same way whatever the locale, and writes whole files, creating their folders
 * first and returning file errors as a Status.
 */
#include "output.hpp"

#include <charconv>
#include <fstream>

namespace contentgen {

std::string decimal(long long n) {
  char digits[24];
  // to_chars adds no terminating zero, so the returned end pointer sets the length; the longest
  // long long takes 20 characters.
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return std::string(digits, end);
}

std::string fixed(double value, int decimals) {
  char digits[48];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
  return std::string(digits, end);
}

Status make_parent_folder(const std::filesystem::path& file) {
  // A bare file name has no parent, and there is nothing to create.
  if (file.parent_path().empty()) return Status::success();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Error{"cannot create " + file.parent_path().string() + ": " + ec.message()};
  return Status::success();
}

Status write_file(const std::filesystem::path& file, std::string_view bytes) {
  if (auto made = make_parent_folder(file); !made) return made;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still shows in the check below.
  out.close();
  if (!out) return Error{"cannot write " + file.string()};
  return Status::success();
}

}  // namespace contentgen
