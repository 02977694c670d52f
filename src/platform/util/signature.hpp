// The signatures of the shared leaderboards, HMAC-SHA256 (OpenSSL), shared by
// the service that checks them and the game that makes them.
//
// The server keeps one secret key. A player's token is HMAC(key, player id),
// so the server stores no token at all and can tell any player's token again
// from the id; the game keeps its token in its store and signs each score
// body with it: signature = hex(HMAC(token, body)).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora::platform {

inline constexpr std::string_view kSignatureHeader = "x-velora-signature";

// Lower-case hex of HMAC-SHA256(key, message).
std::string hmac_sha256_hex(std::string_view key, std::string_view message);

// Whether two strings are equal, in a time that does not depend on where they differ.
bool equal_in_constant_time(std::string_view a, std::string_view b);

// `count` random bytes from the system's generator, as lower-case hex.
std::string random_hex(size_t count);

}  // namespace velora::platform
