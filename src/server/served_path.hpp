// Mapping a request path onto a file under the served root, refusing every
// way out of it.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

enum class PathRefusal { Malformed, Outside, NotFound };

struct ServedFile {
  std::filesystem::path file;
};

// `encoded` is the raw, still percent-encoded path below the root ("a/b%20c.jpg").
// Refused: malformed escapes, encoded '/' or '\', NUL, empty, "." or ".."
// segments (Outside); a symlink anywhere on the way (Outside); no such
// regular file (NotFound).
Result<ServedFile> resolve_served_path(const std::filesystem::path& root, std::string_view encoded,
                                       PathRefusal* why = nullptr);
// The same for an already decoded name (a storage object name, whose '/' were %2F).
Result<ServedFile> resolve_served_name(const std::filesystem::path& root, std::string_view name,
                                       PathRefusal* why = nullptr);

// The Content-Type of a served file, from its extension.
std::string_view content_type_of(const std::filesystem::path& file);
// Whether the file is text whose "{server}" tokens are expanded when served.
bool is_expanded_text(const std::filesystem::path& file);

}  // namespace velora::platform
