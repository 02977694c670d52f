// Settings: what a player or a test may change without a rebuild.
//
// Defaults are compiled in; a settings.json (from --config, else
// <data>/settings.json) overrides any subset of them. Unknown keys and values
// of the wrong type are logged and ignored, so an old or hand-edited file
// never stops the program. Addresses may hold the token {server}, replaced by
// the content server's base address when they are used. docs/settings.md
// lists every key.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/util/result.hpp"

namespace velora::platform {

struct Settings {
  int server_port = 47800;  // content server on loopback; 0 picks a free port
  std::string feed_url = "{server}/feed.xml";
  std::string bucket_root = "gs://velora-fan-content";
  std::string storage_api = "{server}/storage/v1";
  std::string probe_url = "{server}/probe.html";
  std::string privacy_url = "{server}/privacy.html";
  std::string social_url = "{server}/social.html";
  // Leaderboard name ("Leaderboard4") → the services' identifier for it.
  std::map<std::string, std::string> leaderboard_ids;
  bool ads_enabled = true;
  bool vsync = false;
  float fixed_step = 0.02f;  // seconds of game time per physics step

  static Settings defaults();
  // Defaults overridden by the JSON object in `file`.
  static Result<Settings> load(const std::filesystem::path& file);
  static Result<Settings> parse(const std::string& json_text);
};

}  // namespace velora::platform
