// The token {server} in addresses of our own content: packaged texts, settings
// values and the text files the content server serves are written with it, and
// it becomes the base address of the server actually running, so the game and
// tests may run the server on any port.
#pragma once

#include <string>
#include <string_view>

namespace velora::platform {

// Replaces every "{server}" in `text` by `base` (no trailing slash added).
std::string expand_server_token(std::string_view text, std::string_view base);

}  // namespace velora::platform
