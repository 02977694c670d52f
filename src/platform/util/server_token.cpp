/*
 * Copies the text in one pass, swapping each token for the base; the search resumes in the source,
 * so a token inside the base is left as it is.
 */
#include "platform/util/server_token.hpp"

namespace velora::platform {

std::string expand_server_token(std::string_view text, std::string_view base) {
  constexpr std::string_view kToken = "{server}";
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (true) {
    const size_t hit = text.find(kToken, at);
    out.append(text.substr(at, hit == std::string_view::npos ? std::string_view::npos : hit - at));
    if (hit == std::string_view::npos) break;
    out.append(base);
    at = hit + kToken.size();
  }
  return out;
}

}  // namespace velora::platform
