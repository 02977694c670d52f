// Small address helpers shared by the HTTP client, the cloud-storage client
// and the content server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora::platform {

// The scheme of `url` in lower case ("https"), or empty when it has none.
std::string url_scheme(std::string_view url);
// http, https or file: the only addresses the client fetches.
bool is_fetchable_address(std::string_view url);
// Percent-encodes everything but the unreserved characters (A–Z a–z 0–9 - . _ ~),
// so "VeloraBand/Puzzles/pz3.jpg" becomes "VeloraBand%2FPuzzles%2Fpz3.jpg".
std::string percent_encode(std::string_view text);
// The reverse; nullopt for a malformed escape ("%4", "%zz").
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace velora::platform
