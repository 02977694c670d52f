#include "platform/settings/settings.hpp"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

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

template <class T>
void take(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    if (!fits<T>(*it)) throw json::type_error::create(302, "out of range", nullptr);
    out = it->get<T>();
  } catch (const json::exception&) {
    spdlog::warn("setting '{}' has the wrong type or is out of range; keeping {}", key, json(out).dump());
  }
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
  Settings s = defaults();
  static const char* known[] = {"server_port",
                                "feed_url",
                                "bucket_root",
                                "storage_api",
                                "probe_url",
                                "privacy_url",
                                "social_url",
                                "leaderboard_ids",
                                "ads_enabled",
                                "vsync",
                                "fixed_step",
                                "net_connect_timeout",
                                "net_timeout",
                                "net_low_speed_bytes",
                                "net_low_speed_time",
                                "net_max_bytes",
                                "net_max_redirects",
                                "audio_buffer_frames",
                                "audio_calibration",
                                "leaderboard_url",
                                "music_volume",
                                "effects_volume",
                                "muted",
                                "fullscreen",
                                "window_x",
                                "window_y",
                                "window_width",
                                "window_height",
                                "window_maximized"};
  // Keys of older files that the server's own configuration took over
  // (docs/server.md): a player's file that still holds them loads quietly.
  static const char* moved_to_the_server[] = {"leaderboard_ceilings",
                                              "leaderboard_key",
                                              "leaderboard_player_rate",
                                              "leaderboard_address_rate",
                                              "leaderboard_register_rate",
                                              "server_max_connections",
                                              "server_max_connections_per_address",
                                              "server_head_deadline",
                                              "server_idle_timeout"};
  auto listed = [&](const auto& list, const std::string& key) {
    return std::find(std::begin(list), std::end(list), key) != std::end(list);
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!listed(known, it.key()) && !listed(moved_to_the_server, it.key())) {
      spdlog::warn("unknown setting '{}' ignored", it.key());
    }
  }
  take(j, "server_port", s.server_port);
  take(j, "feed_url", s.feed_url);
  take(j, "bucket_root", s.bucket_root);
  take(j, "storage_api", s.storage_api);
  take(j, "probe_url", s.probe_url);
  take(j, "privacy_url", s.privacy_url);
  take(j, "social_url", s.social_url);
  take(j, "ads_enabled", s.ads_enabled);
  take(j, "vsync", s.vsync);
  take(j, "fixed_step", s.fixed_step);
  take(j, "net_connect_timeout", s.net_connect_timeout);
  take(j, "net_timeout", s.net_timeout);
  take(j, "net_low_speed_bytes", s.net_low_speed_bytes);
  take(j, "net_low_speed_time", s.net_low_speed_time);
  take(j, "net_max_bytes", s.net_max_bytes);
  take(j, "net_max_redirects", s.net_max_redirects);
  take(j, "audio_buffer_frames", s.audio_buffer_frames);
  take(j, "audio_calibration", s.audio_calibration);
  take(j, "music_volume", s.music_volume);
  take(j, "effects_volume", s.effects_volume);
  take(j, "muted", s.muted);
  take(j, "fullscreen", s.fullscreen);
  take(j, "window_x", s.window_x);
  take(j, "window_y", s.window_y);
  take(j, "window_width", s.window_width);
  take(j, "window_height", s.window_height);
  take(j, "window_maximized", s.window_maximized);
  std::map<std::string, std::string> ids;
  take(j, "leaderboard_ids", ids);
  for (auto& [name, id] : ids) s.leaderboard_ids[name] = id;
  take(j, "leaderboard_url", s.leaderboard_url);
  if (s.server_port < 0 || s.server_port > 65535) {
    spdlog::warn("server_port {} out of range; using {}", s.server_port, defaults().server_port);
    s.server_port = defaults().server_port;
  }
  if (!(s.fixed_step > 0.f && s.fixed_step <= 0.1f)) {
    spdlog::warn("fixed_step must lie in (0, 0.1]; using 0.02");
    s.fixed_step = 0.02f;
  }
  if (s.audio_buffer_frames < 64 || s.audio_buffer_frames > 8192) {
    spdlog::warn("audio_buffer_frames must lie in 64…8192; using {}", defaults().audio_buffer_frames);
    s.audio_buffer_frames = defaults().audio_buffer_frames;
  }
  if (!(std::fabs(s.audio_calibration) <= 1)) {
    spdlog::warn("audio_calibration must lie in -1…1 seconds; using 0");
    s.audio_calibration = 0;
  }
  for (float* volume : {&s.music_volume, &s.effects_volume}) {
    if (!(*volume >= 0 && *volume <= 1)) {
      spdlog::warn("a volume must lie in 0…1; using 1");
      *volume = 1;
    }
  }
  if (s.window_width < 0 || s.window_height < 0 || (s.window_width == 0) != (s.window_height == 0)) {
    s.window_width = s.window_height = 0;
  }
  return s;
}

std::string Settings::player_choices_json() const {
  // Hundredths, so the file reads 0.9 rather than the float's 0.8999999761581421.
  auto hundredths = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
  json j = {{"music_volume", hundredths(music_volume)},
            {"effects_volume", hundredths(effects_volume)},
            {"muted", muted},
            {"fullscreen", fullscreen},
            {"window_maximized", window_maximized}};
  if (window_width > 0) {
    j["window_x"] = window_x;
    j["window_y"] = window_y;
    j["window_width"] = window_width;
    j["window_height"] = window_height;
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
