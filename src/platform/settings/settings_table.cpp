/*
 * Declares at compile time which JSON key sets which member of Settings, with its range, unit,
 * documentation line and whether it is written back. Parsing, saving and the documentation page
 * all walk the same array through setting_table(), so its order is also the order of the page. A
 * row's member pointer carries the type, and std::visit recovers it where a check or a text
 * depends on it. The build fails when a number row lacks either bound.
 */
#include "platform/settings/settings_table.hpp"

#include <algorithm>
#include <array>
#include <type_traits>

namespace velora::platform {
namespace {

constexpr double kDay = 24 * 3600;
// Both ends are allowed here, while above() leaves out its low end: between(0, 65535) takes port
// 0, but above(0, 0.1) refuses a step of 0 and takes 0.1.
constexpr SettingRange between(double low, double high) { return {low, high, false}; }
constexpr SettingRange above(double low, double high) { return {low, high, true}; }
// Far beyond any desktop of screens, and far from the ends of an int, so
// adding a place and a size never overflows.
constexpr SettingRange kPlace = between(-100000, 100000);
// Zero has to stay allowed, since a width of 0 stands for a window that has no place yet.
constexpr SettingRange kSize = between(0, 100000);
constexpr SettingRange kVolume = between(0, 1);
// Zero is refused and 86400 seconds is the most taken; that is 86,400,000 milliseconds, which fits
// even a 32-bit long.
constexpr SettingRange kWholeDay = above(0, kDay);
// Infinite at both ends, for rows that hold no number; their range is not consulted.
constexpr SettingRange kAny{};

// SettingRange::holds() casts a bound to the member's type, so each bound must fit that type: 1e9
// fits the int of net_low_speed_bytes, but 1e12 needs the int64_t of net_max_bytes. A row without
// a last argument is not written back. The WithThePlace rows are saved together, and only while
// window_width is not 0. The key is the name in the file, so after a rename the value in an
// existing file is ignored as unknown.
constexpr std::array kSettings = {
    SettingInfo{"server_port", &Settings::server_port, between(0, 65535), "",
                "port of the game's own content server on loopback (and of `--serve` without `--port`); 0 lets the "
                "system pick"},
    SettingInfo{"feed_url", &Settings::feed_url, kAny, "", "the promotion feed (RSS)"},
    SettingInfo{"bucket_root", &Settings::bucket_root, kAny, "", "cloud-storage bucket of photos and songs"},
    SettingInfo{"storage_api", &Settings::storage_api, kAny, "", "base of the cloud-storage JSON API"},
    SettingInfo{"probe_url", &Settings::probe_url, kAny, "", "page the rhythm game loads to check the connection"},
    SettingInfo{"privacy_url", &Settings::privacy_url, kAny, "", "privacy-policy page shown from the consent dialog"},
    SettingInfo{"social_url", &Settings::social_url, kAny, "", "the maker's social page"},
    SettingInfo{"leaderboard_ids", &Settings::leaderboard_ids, kAny, "",
                "identifiers of the leaderboards; a file names only those it changes"},
    SettingInfo{"leaderboard_url", &Settings::leaderboard_url, kAny, "",
                "the shared leaderboard service the game reports to (docs/leaderboards.md)"},
    SettingInfo{"ads_enabled", &Settings::ads_enabled, kAny, "", "show house adverts"},
    SettingInfo{"vsync", &Settings::vsync, kAny, "", "wait for the display's refresh instead of the frame limiter"},
    SettingInfo{"fixed_step", &Settings::fixed_step, above(0, 0.1), "seconds", "game time per physics step"},
    SettingInfo{"net_connect_timeout", &Settings::net_connect_timeout, kWholeDay, "seconds",
                "a server that does not accept the connection by then counts as down"},
    SettingInfo{"net_timeout", &Settings::net_timeout, kWholeDay, "seconds", "longest whole transfer"},
    SettingInfo{"net_low_speed_bytes", &Settings::net_low_speed_bytes, between(0, 1e9), "bytes a second",
                "a transfer slower than this…"},
    SettingInfo{"net_low_speed_time", &Settings::net_low_speed_time, kWholeDay, "seconds",
                "…for this long is abandoned"},
    SettingInfo{"net_max_bytes", &Settings::net_max_bytes, between(1, 1e12), "bytes",
                "largest body accepted; a larger one is a fault"},
    SettingInfo{"net_max_redirects", &Settings::net_max_redirects, between(0, 100), "",
                "redirects followed (to http/https only)"},
    SettingInfo{"audio_buffer_frames", &Settings::audio_buffer_frames, between(64, 8192), "",
                "frames the mixer fills per sound-card callback, rounded up to a power of two; smaller is less "
                "latency, larger survives a busy machine"},
    SettingInfo{"audio_calibration", &Settings::audio_calibration, between(-1, 1), "seconds",
                "how much later than the mixer's estimate the player hears the music (speakers, Bluetooth); the "
                "rhythm clock subtracts it"},
    SettingInfo{"music_volume", &Settings::music_volume, kVolume, "",
                "the player's music level (every clip but the `Sfx/` sounds); the settings screen writes it",
                WrittenBack::Always},
    SettingInfo{"effects_volume", &Settings::effects_volume, kVolume, "",
                "the player's level of the `Sfx/` sounds; the settings screen writes it", WrittenBack::Always},
    SettingInfo{"muted", &Settings::muted, kAny, "", "all sound off (the clocks run on); the settings screen writes it",
                WrittenBack::Always},
    SettingInfo{"fullscreen", &Settings::fullscreen, kAny, "",
                "start in fullscreen; the settings screen and F11 write it", WrittenBack::Always},
    SettingInfo{"window_x", &Settings::window_x, kPlace, "pixels",
                "left edge of the window's frame (title bar and border included) when the program last ended, not "
                "maximised or fullscreen; a place off every connected display comes back onto the nearest one",
                WrittenBack::WithThePlace},
    SettingInfo{"window_y", &Settings::window_y, kPlace, "pixels", "top edge of the window's frame, as `window_x`",
                WrittenBack::WithThePlace},
    SettingInfo{"window_width", &Settings::window_width, kSize, "pixels",
                "width of the window's inside, as `window_x`; 0: no place yet (`window_height` is 0 with it); used "
                "unless `--window` is given, and a size under 270×480 grows to it",
                WrittenBack::WithThePlace},
    SettingInfo{"window_height", &Settings::window_height, kSize, "pixels",
                "height of the window's inside, as `window_width`", WrittenBack::WithThePlace},
    SettingInfo{"window_maximized", &Settings::window_maximized, kAny, "",
                "the window was maximised when the program last ended; it opens maximised again (unless `--window` "
                "is given)",
                WrittenBack::Always},
};

// A number with no bounds would let 1e300 through to a conversion of its
// user (seconds to milliseconds as a long): every number row has both ends.
constexpr bool every_number_is_bounded() {
  // The visit finds the type behind each member pointer, which decides whether bounds are needed.
  // The vsync row passes with kAny because a bool does not count as a number; fixed_step passes
  // because 0 and 0.1 are both finite.
  return std::all_of(kSettings.begin(), kSettings.end(), [](const SettingInfo& s) {
    return std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(std::declval<Settings&>().*member)>;
          return !kIsNumberSetting<T> || s.range.bounded();
        },
        s.member);
  });
}
// SettingRange::holds() relies on this too: casting an infinite bound to int or int64_t is
// undefined.
static_assert(every_number_is_bounded(), "a number setting without a range");

// The server's own configuration took these over (docs/server.md).
constexpr std::array<std::string_view, 9> kRetired = {"leaderboard_ceilings",
                                                      "leaderboard_key",
                                                      "leaderboard_player_rate",
                                                      "leaderboard_address_rate",
                                                      "leaderboard_register_rate",
                                                      "server_max_connections",
                                                      "server_max_connections_per_address",
                                                      "server_head_deadline",
                                                      "server_idle_timeout"};

// One branch remains for each type SettingMember can hold: int and int64_t both read as integer,
// float and double as number. A type added to the variant needs its own branch, or the function
// would end without returning a value.
template <class T>
constexpr std::string_view kind_of() {
  if constexpr (std::is_same_v<T, bool>) return "boolean";
  if constexpr (kIsNumberSetting<T> && std::is_integral_v<T>) return "integer";
  if constexpr (std::is_floating_point_v<T>) return "number";
  if constexpr (std::is_same_v<T, std::string>) return "string";
  if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) return "object, name → id";
}

}  // namespace

// Grows the text in steps of kind, unit and range: for window_x "integer", then "integer, pixels",
// then "integer, pixels, −100000 to 100000". The warning about a refused value and the
// documentation row both print it, so new wording here also changes the page.
std::string values_of(const SettingInfo& info) {
  std::string kind;
  bool number = false;
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(std::declval<Settings&>().*member)>;
        kind = kind_of<T>();
        number = kIsNumberSetting<T>;
      },
      info.member);
  if (!info.unit.empty()) kind += ", " + std::string(info.unit);
  // Booleans, strings and maps stop here, before their infinite bounds could be printed.
  if (!number) return kind;
  const SettingRange& r = info.range;
  return kind + (r.above_low ? ", above " + setting_number(r.low) + " up to " : ", " + setting_number(r.low) + " to ") +
         setting_number(r.high);
}

std::span<const SettingInfo> setting_table() { return kSettings; }

// Listing a key here only silences the warning about it; its value is still not read.
std::span<const std::string_view> retired_setting_keys() { return kRetired; }

}  // namespace velora::platform
