// The leaderboard service's secret key, from which every player's token is
// derived (signature.hpp). It is never built into the program: either the
// configuration gives it, or the first start makes a random one in the key
// file (by default "leaderboard-server.key" in the state folder, readable by
// its owner only, written whole or not at all) and later starts read it
// back. Every process behind one load balancer must share it. An empty key file, which never
// held a key, is replaced by a new one. It is never logged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

inline constexpr const char* kServerKeyFile = "leaderboard-server.key";

Result<std::string> load_or_create_server_key(std::string_view configured, const std::filesystem::path& key_file);

}  // namespace velora::platform
