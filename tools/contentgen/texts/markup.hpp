// Escaping and the shared page frame of the served HTML pages.
#pragma once

#include <string>
#include <string_view>

namespace contentgen {

// Escapes &, <, > and " for XML and HTML text and attributes.
std::string escape_markup(std::string_view text);

// A complete UTF-8 HTML page in the site's look; `body` is inserted as is.
std::string html_page(std::string_view title, std::string_view body);

}  // namespace contentgen
