/*
 * Loads settings from disk and merges the player's choices back into the same file. Content that
 * is not a JSON object is moved aside in both directions rather than overwritten. Reading falls
 * back to the defaults when that happens, while saving returns an error and writes nothing if the
 * old file cannot be set aside.
 */
#include "platform/settings/settings_file.hpp"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/store/corrupt_file.hpp"
#include "platform/util/durable_file.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

std::optional<std::string> read_text(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Settings read_settings_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Settings::defaults();
  const auto text = read_text(file);
  auto parsed = text ? Settings::parse(*text) : Result<Settings>(Error{"cannot be read"});
  if (parsed) return *parsed;
  auto moved = move_file_aside(file, "unreadable");
  if (moved) {
    spdlog::warn("settings: {} {}; kept it as {} and using the defaults", file.string(), parsed.error(),
                 moved->string());
  } else {
    spdlog::warn("settings: {} {} ({}); using the defaults", file.string(), parsed.error(), moved.error());
  }
  return Settings::defaults();
}

Status save_player_choices(const std::filesystem::path& file, const Settings& settings) {
  json merged = json::object();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    const auto text = read_text(file);
    // Parsing without exceptions yields a discarded value for bad syntax, and a file that cannot
    // be opened is given the same value, so the one is_object() test covers both, as well as an
    // array or a plain number.
    json old = text ? json::parse(*text, nullptr, /*allow_exceptions=*/false) : json(json::value_t::discarded);
    if (old.is_object()) {
      merged = std::move(old);
    } else if (auto moved = move_file_aside(file, "unreadable"); !moved) {
      return Error{"settings: " + file.string() + " is unreadable and cannot be kept aside: " + moved.error()};
    }
  }
  // Replaces whole top-level keys: a file with vsync true and muted true, saved with muted off,
  // keeps its vsync and changes muted.
  merged.update(json::parse(settings.player_choices_json()));
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Error{"cannot create " + file.parent_path().string() + ": " + ec.message()};
  }
  return write_file_atomically(file, merged.dump(2) + "\n");
}

}  // namespace velora::platform
