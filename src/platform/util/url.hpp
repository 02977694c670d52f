// Small address helpers shared by the HTTP client, the cloud-storage client
// and the content server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velora::platform {

// The scheme of `url` in lower case ("https"), or empty when it has none.
std::string url_scheme(std::string_view url);
// http or https followed by "://": the only addresses taken from outside
// (feeds, listings, stored links, redirects) that are ever fetched.
bool is_web_fetchable(std::string_view url);
// The one way a file:// address is made: `path` made absolute and
// percent-encoded byte by byte except the unreserved characters and '/', so
// that a space, '#', '?', '%' or a non-ASCII name reaches the file as it is.
std::string file_address(const std::filesystem::path& path);
// "http://127.0.0.1:PORT", "http://localhost:PORT" or "http://[::1]:PORT"
// with nothing after the port: the base of a content server on this machine.
bool is_loopback_origin(std::string_view origin);
// Percent-encodes everything but the unreserved characters (A–Z a–z 0–9 - . _ ~),
// so "VeloraBand/Puzzles/pz3.jpg" becomes "VeloraBand%2FPuzzles%2Fpz3.jpg".
std::string percent_encode(std::string_view text);
// The reverse; nullopt for a malformed escape ("%4", "%zz").
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace velora::platform
