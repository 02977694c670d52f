/*
 * Walks a requested name segment by segment from the root and hands back a path only if it ends at
 * a regular file reached through real folders. Encoded request paths are checked and decoded
 * first, then share that walk with names that arrive already decoded. Refusals carry a reason the
 * caller can turn into a reply status. The extension helpers then decide how a file is labelled
 * and whether its text is expanded.
 */
#include "server/served_path.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/util/url.hpp"

namespace velora::platform {
namespace {
Error refuse(PathRefusal reason, PathRefusal* why, std::string text) {
  // Callers that need only the message pass null.
  if (why) *why = reason;
  return Error{std::move(text)};
}

std::string lower_extension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // Taken as unsigned char because tolower is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}
}  // namespace

Result<ServedFile> resolve_served_path(const std::filesystem::path& root, std::string_view encoded, PathRefusal* why) {
  std::string lowered(encoded);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  // Checked before decoding, because afterwards an encoded slash looks like a real separator:
  // a%2Fb would become the two segments a and b. Lowercasing the copy covers %2F and %2f alike.
  // Decoding happens once, so %252f ends as the literal text %2f within a segment.
  if (lowered.find("%2f") != std::string::npos || lowered.find("%5c") != std::string::npos) {
    return refuse(PathRefusal::Outside, why, "encoded slash in the path");
  }
  auto decoded = percent_decode(encoded);
  if (!decoded) return refuse(PathRefusal::Malformed, why, "malformed escape in the path");
  return resolve_served_name(root, *decoded, why);
}

Result<ServedFile> resolve_served_name(const std::filesystem::path& root, std::string_view name, PathRefusal* why) {
  if (name.empty()) return refuse(PathRefusal::NotFound, why, "no file named");
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return refuse(PathRefusal::Outside, why, "backslash or NUL in the path");
  }
  std::filesystem::path file = root;
  std::string_view rest = name;
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // Leading, doubled and trailing slashes all give an empty segment, so /a, a//b and a/ are
    // refused here.
    if (segment.empty() || segment == "." || segment == "..") {
      return refuse(PathRefusal::Outside, why, "empty, '.' or '..' segment in the path");
    }
    file /= std::string(segment);
    std::error_code ec;
    // symlink_status looks at the entry itself without following it; plain status would report the
    // link's target and hide the link. Only entries below the root are examined, so the root may
    // itself be a symlink.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::exists(status)) return refuse(PathRefusal::NotFound, why, "no such file");
    if (std::filesystem::is_symlink(status)) return refuse(PathRefusal::Outside, why, "symlink in the path");
    // No slash left means this is the last segment, which must be a file; every earlier one must
    // be a folder.
    if (slash == std::string_view::npos) {
      if (!std::filesystem::is_regular_file(status)) return refuse(PathRefusal::NotFound, why, "not a file");
      return ServedFile{file};
    }
    if (!std::filesystem::is_directory(status)) return refuse(PathRefusal::NotFound, why, "no such folder");
    rest.remove_prefix(slash + 1);
  }
}

std::string_view content_type_of(const std::filesystem::path& file) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".png", "image/png"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".html", "text/html; charset=utf-8"},
      {".xml", "application/rss+xml; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".json", "application/json"},
  };
  const std::string ext = lower_extension(file);
  for (const auto& [e, type] : kTypes) {
    if (e == ext) return type;
  }
  // Unknown or absent extensions are served as plain bytes.
  return "application/octet-stream";
}

bool is_expanded_text(const std::filesystem::path& file) {
  const std::string ext = lower_extension(file);
  return ext == ".html" || ext == ".xml" || ext == ".txt" || ext == ".json";
}

}  // namespace velora::platform
