/*
 * Takes addresses apart and builds them, byte by byte and with no shared state. The scheme parser
 * feeds the web check, the encoder writes the pieces of file addresses, and the decoder undoes the
 * encoder, refusing a broken escape rather than passing it through.
 */
#include "platform/util/url.hpp"

#include <algorithm>
#include <cctype>

namespace velora::platform {
namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string url_scheme(std::string_view url) {
  const size_t colon = url.find(':');
  // No colon, or nothing before it, means no scheme; so does a character such as '/' before the
  // colon, as in "/a:b".
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(u));
  }
  return scheme;
}

bool is_web_fetchable(std::string_view url) {
  const std::string scheme = url_scheme(url);
  if (scheme != "http" && scheme != "https") return false;
  return url.substr(scheme.size()).starts_with("://");
}

bool is_loopback_origin(std::string_view origin) {
  for (std::string_view host : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
    if (!origin.starts_with(host)) continue;
    const std::string_view port = origin.substr(host.size());
    // A path or a trailing slash after the port fails the digit test.
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  return false;
}

std::string file_address(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  std::string out = "file://";
  const std::string native = absolute.lexically_normal().string();
  size_t start = 0;
  while (start <= native.size()) {
    const size_t slash = native.find('/', start);
    out += percent_encode(std::string_view(native).substr(start, slash - start));
    if (slash == std::string::npos) break;
    out += '/';
    start = slash + 1;
  }
  return out;
}

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: in "%4" i + 2 is 2, the size, so it fails, while "%41" passes and
    // gives 'A'.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace velora::platform
