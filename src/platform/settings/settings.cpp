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
// Ceilings of the shared boards: the best score each game can give an honest
// player, so a submission above is refused as forged. docs/leaderboards.md
// derives every number; tests/app/leaderboard_ceilings_test.cpp replays the
// derivation from the games' own rules, so a game that starts to give more
// fails there before a fan's real score would be refused here.
//
// Games that run until the player fails have no hard maximum: theirs is the
// fastest scoring their rules allow, kept up for a whole day without a fault.
constexpr std::array<int64_t, 10> kGameCeilings = {
    7'200'000,  // Leaderboard0: a block each 1.2 units of a fall capped at 100 units a second
    5'401,      // Leaderboard1: the first tap, then a tap a frame at 120 frames a second for 45 s
    8'640'000,  // Leaderboard2: a climb capped at 100 units a second
    103'681,    // Leaderboard3: the first coin, then one each 5 units at 6 units a second
    80'800,     // Leaderboard4: eight pairs in a row, and the time bonus of the fastest 7.2 s
    375,        // Leaderboard5: 75 answers, 0.4 s apart within 30 s, all at the top of a carried run
    380,        // Leaderboard6: the same, and the untimed first answer
    25'923,     // Leaderboard7: three right picks a round, rounds at least 10 s long
    48'000,     // Leaderboard8: a right answer each 1.8 s, with a wheel that gave no seconds
    30'857,     // Leaderboard9: a right answer each 2.8 s
};
// A rhythm song: every beat a perfect tap, the multiplier climbing to 5
// (25 × beats − 445), from the beat counts of the generated songs 0…12.
constexpr std::array<int64_t, 13> kSongCeilings = {3'455, 3'730, 3'505, 3'705, 1'630, 3'080, 3'730,
                                                   3'055, 2'405, 2'655, 3'055, 2'305, 1'530};
}  // namespace

Settings Settings::defaults() {
  Settings s;
  for (size_t game = 0; game < kGameCeilings.size(); ++game) {
    const std::string name = "Leaderboard" + std::to_string(game);
    s.leaderboard_ids[name] = name;
    s.leaderboard_ceilings[name] = kGameCeilings[game];
  }
  for (size_t song = 0; song < kSongCeilings.size(); ++song) {
    s.leaderboard_ceilings["RideDovaRividur" + std::to_string(song)] = kSongCeilings[song];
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
                                "leaderboard_ceilings",
                                "leaderboard_key",
                                "leaderboard_player_rate",
                                "leaderboard_address_rate",
                                "leaderboard_register_rate",
                                "server_max_connections",
                                "server_max_connections_per_address",
                                "server_head_deadline",
                                "server_idle_timeout",
                                "music_volume",
                                "effects_volume",
                                "muted",
                                "fullscreen",
                                "window_x",
                                "window_y",
                                "window_width",
                                "window_height"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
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
  ServerLimits& limits = s.server_limits;
  take(j, "server_max_connections", limits.max_connections);
  take(j, "server_max_connections_per_address", limits.max_connections_per_address);
  take(j, "server_head_deadline", limits.head_deadline);
  take(j, "server_idle_timeout", limits.idle_timeout);
  take(j, "music_volume", s.music_volume);
  take(j, "effects_volume", s.effects_volume);
  take(j, "muted", s.muted);
  take(j, "fullscreen", s.fullscreen);
  take(j, "window_x", s.window_x);
  take(j, "window_y", s.window_y);
  take(j, "window_width", s.window_width);
  take(j, "window_height", s.window_height);
  std::map<std::string, std::string> ids;
  take(j, "leaderboard_ids", ids);
  for (auto& [name, id] : ids) s.leaderboard_ids[name] = id;
  take(j, "leaderboard_url", s.leaderboard_url);
  take(j, "leaderboard_key", s.leaderboard_key);
  take(j, "leaderboard_player_rate", s.leaderboard_player_rate);
  take(j, "leaderboard_address_rate", s.leaderboard_address_rate);
  take(j, "leaderboard_register_rate", s.leaderboard_register_rate);
  std::map<std::string, int64_t> ceilings;
  take(j, "leaderboard_ceilings", ceilings);
  for (auto& [board, ceiling] : ceilings) {
    if (ceiling < 0) spdlog::warn("leaderboard ceiling of {} is negative; keeping the default", board);
    else s.leaderboard_ceilings[board] = ceiling;
  }
  for (int* rate : {&s.leaderboard_player_rate, &s.leaderboard_address_rate, &s.leaderboard_register_rate}) {
    if (*rate < 1) {
      spdlog::warn("leaderboard rates are at least 1 a minute; using 1");
      *rate = 1;
    }
  }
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
  const ServerLimits fallback;
  if (limits.max_connections < 1 || limits.max_connections > 100000) {
    spdlog::warn("server_max_connections must lie in 1…100000; using {}", fallback.max_connections);
    limits.max_connections = fallback.max_connections;
  }
  if (limits.max_connections_per_address < 1 || limits.max_connections_per_address > limits.max_connections) {
    spdlog::warn("server_max_connections_per_address must lie in 1…server_max_connections; using {}",
                 std::min(fallback.max_connections_per_address, limits.max_connections));
    limits.max_connections_per_address = std::min(fallback.max_connections_per_address, limits.max_connections);
  }
  if (!(limits.head_deadline >= 0.1 && limits.head_deadline <= 3600)) {
    spdlog::warn("server_head_deadline must lie in 0.1…3600 seconds; using {}", fallback.head_deadline);
    limits.head_deadline = fallback.head_deadline;
  }
  if (limits.idle_timeout < 1 || limits.idle_timeout > 3600) {
    spdlog::warn("server_idle_timeout must lie in 1…3600 seconds; using {}", fallback.idle_timeout);
    limits.idle_timeout = fallback.idle_timeout;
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
            {"fullscreen", fullscreen}};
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
