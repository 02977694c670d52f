// HTTP dates (the IMF-fixdate form, "Sun, 06 Nov 1994 08:49:37 GMT") and
// entity tags, for Last-Modified, If-Modified-Since, ETag and If-None-Match.
// Month and day names are fixed English, whatever the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velora::platform {

std::string http_date(int64_t unix_seconds);
// Seconds since 1970 of an IMF-fixdate; nullopt for any other text.
std::optional<int64_t> parse_http_date(std::string_view text);

// Whether an If-None-Match value ("\"a\", W/\"b\"" or "*") names `etag`,
// compared weakly as HTTP asks for this header.
bool etag_matches(std::string_view if_none_match, std::string_view etag);

}  // namespace velora::platform
