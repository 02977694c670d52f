#include "platform/settings/settings.hpp"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <type_traits>
#include <variant>

#include "platform/settings/settings_table.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

// Whether `v` can become a T without loss or undefined behaviour: a JSON
// number converts to any arithmetic type, but 4e71 into an int is undefined.
template <class T>
bool fits(const json& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean();
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (v.is_number_integer()) {
      const int64_t i = v.get<int64_t>();
      return i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max();
    }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<T>::max();
  } else {
    return true;  // strings and maps: the library checks their type itself
  }
}

// The JSON object of the file, or why the text is not one.
Result<json> parse_object(const std::string& json_text) {
  json j;
  try {
    // A UTF-8 byte-order mark at the start, as some editors write, is skipped by the parser.
    j = json::parse(json_text);
  } catch (const json::exception& e) {
    // Every kind: a syntax error, but also a number too large for a double
    // (1e400) or text that is not UTF-8. The parser's text names the line,
    // column and what it expected there.
    const std::string what = e.what();
    const size_t tag_end = what.find("] ");
    const auto* at = dynamic_cast<const json::parse_error*>(&e);
    return Error{"settings do not parse as JSON" + (at ? " (byte " + std::to_string(at->byte) + ")" : std::string()) +
                 ": " + (tag_end == std::string::npos ? what : what.substr(tag_end + 2))};
  }
  if (!j.is_object()) return Error{"settings are not a JSON object"};
  return j;
}

void warn_of_unknown_keys(const json& j) {
  const auto table = setting_table();
  const auto retired = retired_setting_keys();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const bool known = std::any_of(table.begin(), table.end(), [&](const SettingInfo& s) { return s.key == it.key(); });
    if (!known && std::find(retired.begin(), retired.end(), it.key()) == retired.end()) {
      spdlog::warn("unknown setting '{}' ignored", it.key());
    }
  }
}

template <class T>
bool in_range(const T& value, const SettingRange& range) {
  if constexpr (kIsNumberSetting<T>) {
    return range.holds(value);
  } else {
    return true;
  }
}

// The file's value when it has the member's type and lies in the row's range.
template <class T>
std::optional<T> value_for(const json& value, const SettingInfo& info) {
  if (!fits<T>(value)) return std::nullopt;
  try {
    T taken = value.get<T>();
    if (in_range(taken, info.range)) return taken;
  } catch (const json::exception&) {
    // A string for a number, a number in a map of names: not the member's type.
  }
  return std::nullopt;
}

template <class T>
std::string shown(const T& value) {
  if constexpr (kIsNumberSetting<T>) {
    return setting_number(value);  // 0.02, not the float's 0.019999999552965164
  } else {
    return json(value).dump();
  }
}

// `out` holds the default, and keeps it unless the file's value fits.
template <class T>
void take(const json& value, const SettingInfo& info, T& out) {
  std::optional<T> taken = value_for<T>(value, info);
  if (!taken) {
    spdlog::warn("setting '{}' takes {}; keeping {}", info.key, values_of(info), shown(out));
  } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
    // A file names only the boards it changes; the others keep theirs.
    for (auto& [name, id] : *taken) out[name] = std::move(id);
  } else {
    out = std::move(*taken);
  }
}

// A value as the file keeps it: a float in hundredths, so the file reads 0.9
// rather than the float's 0.8999999761581421.
template <class T>
json file_value(const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    return std::round(static_cast<double>(value) * 100) / 100;
  } else {
    return value;
  }
}

// The window's size is known for both sides or for neither.
void settle_window_size(Settings& s) {
  if ((s.window_width == 0) != (s.window_height == 0)) s.window_width = s.window_height = 0;
}

// The games' boards, "Leaderboard0" … "Leaderboard9".
constexpr int kLeaderboards = 10;
}  // namespace

Settings Settings::defaults() {
  Settings s;
  for (int game = 0; game < kLeaderboards; ++game) {
    const std::string name = "Leaderboard" + std::to_string(game);
    s.leaderboard_ids[name] = name;
  }
  return s;
}

Result<Settings> Settings::parse(const std::string& json_text) {
  const Result<json> j = parse_object(json_text);
  if (!j) return Error{j.error()};
  warn_of_unknown_keys(*j);
  Settings s = defaults();
  for (const SettingInfo& info : setting_table()) {
    const auto value = j->find(info.key);
    if (value != j->end()) std::visit([&](auto member) { take(*value, info, s.*member); }, info.member);
  }
  settle_window_size(s);
  return s;
}

std::string Settings::player_choices_json() const {
  json j = json::object();
  for (const SettingInfo& info : setting_table()) {
    if (info.written_back == WrittenBack::Never) continue;
    if (info.written_back == WrittenBack::WithThePlace && window_width == 0) continue;
    std::visit([&](auto member) { j[std::string(info.key)] = file_value(this->*member); }, info.member);
  }
  return j.dump();
}

Result<Settings> Settings::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Error{"cannot read " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = parse(text.str());
  if (!parsed) return Error{file.string() + ": " + parsed.error()};
  return parsed;
}

}  // namespace velora::platform
