// Settings: what a player or a test may change without a rebuild.
//
// Defaults are compiled in; a settings.json (from --config, else
// <data>/settings.json) overrides any subset of them. Unknown keys, and values
// of the wrong type or out of their range, are logged and ignored, so an old
// or hand-edited file never stops the program. Addresses may hold the token
// {server}, replaced by the content server's base address when they are used.
// Each member here has its row in settings_table.cpp (key, range, meaning),
// which the reader and docs/settings.md are made from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/util/result.hpp"

namespace velora::platform {

struct Settings {
  int server_port = 47800;  // the game's own content server on loopback; 0 picks a free port
  std::string feed_url = "{server}/feed.xml";
  std::string bucket_root = "gs://velora-fan-content";
  std::string storage_api = "{server}/storage/v1";
  std::string probe_url = "{server}/probe.html";
  std::string privacy_url = "{server}/privacy.html";
  std::string social_url = "{server}/social.html";
  // Leaderboard name ("Leaderboard4") → the services' identifier for it.
  std::map<std::string, std::string> leaderboard_ids;
  // The shared leaderboards the game sends scores to. The server's side
  // (its boards, ceilings, key and limits) is the server's own configuration.
  std::string leaderboard_url = "{server}/leaderboards/v1";
  bool ads_enabled = true;
  // Limits of every network transfer: a dead or slow server ends in a fault.
  double net_connect_timeout = 10;   // seconds to connect
  double net_timeout = 300;          // seconds for a whole transfer
  int net_low_speed_bytes = 1024;    // a transfer slower than this many bytes a second…
  double net_low_speed_time = 15;    // …for this many seconds is abandoned
  int64_t net_max_bytes = 64 << 20;  // largest body accepted
  int net_max_redirects = 5;
  bool vsync = false;
  float fixed_step = 0.02f;  // seconds of game time per physics step
  // Sound output: frames the mixer fills per device callback (latency), and
  // seconds the player hears the music later than the mixer estimates.
  int audio_buffer_frames = 512;
  double audio_calibration = 0;
  // The player's choices: the settings screen and the window change them,
  // and they are written back to the file at once (settings_file.hpp).
  float music_volume = 1;    // 0…1, songs and clips
  float effects_volume = 1;  // 0…1, the "Sfx/" sounds
  bool muted = false;
  bool fullscreen = false;
  // The window's last place in screen pixels (its frame's top left corner and
  // its size when neither maximised nor fullscreen); a width of 0 means none yet.
  int window_x = 0, window_y = 0, window_width = 0, window_height = 0;
  bool window_maximized = false;

  static Settings defaults();
  // Defaults overridden by the JSON object in `file`.
  static Result<Settings> load(const std::filesystem::path& file);
  static Result<Settings> parse(const std::string& json_text);
  // The keys of the player's choices, each with its current value.
  std::string player_choices_json() const;
};

}  // namespace velora::platform
