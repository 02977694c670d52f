/*
 * Splits a text at its newlines and turns each piece into one beat time, keeping the line's place
 * even when it cannot be read.
 */
#include "games/beat/beat_file.hpp"

#include <charconv>
#include <cmath>

#include "core/my_utils.hpp"

namespace velora {
namespace {

std::string_view trimmed(std::string_view line) {
  // The carriage return counts as blank, so files with Windows line ends read the same.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

float beat_of_line(std::string_view line) {
  line = trimmed(line);
  float value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // The number must fill the whole trimmed line: "1.5 s" gives 0, because parsing stops before the
  // end.
  if (ec != std::errc{} || end != line.data() + line.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

std::vector<float> ParseBeatFile(std::string_view text) {
  std::vector<float> beats;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    beats.push_back(beat_of_line(text.substr(0, newline)));
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return beats;
}

std::string BeatFileResource(int songNumber) { return composed_key("Beats/nb", songNumber) + "time"; }

}  // namespace velora
