/*
 * Turns plain text into text fit for XML and HTML, and wraps a page's content in the shared head,
 * styles and footer. html_page escapes the title itself but inserts the body untouched, so callers
 * run escape_markup over plain texts while they build the body.
 */
#include "texts/markup.hpp"

namespace contentgen {

std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass never revisits its own output, so the & of an entity just written is not escaped
  // again: a<b gives a&lt;b. A second call does add another layer, which feed_xml relies on.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string html_page(std::string_view title, std::string_view body) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += escape_markup(title);
  page +=
      "</title>\n<style>\n"
      "body{margin:0;font-family:'DejaVu Sans',sans-serif;background:linear-gradient(#ffe3f1,#e4dcff);"
      "color:#3a3350}\n"
      "main{max-width:720px;margin:0 auto;padding:24px}\n"
      "h1{color:#8f5cff}\n"
      "article,section{background:#fff8ee;border-radius:24px;padding:20px;margin:16px 0;"
      "box-shadow:0 4px 12px rgba(58,51,80,.15)}\n"
      "img.thumb{width:150px;height:150px;border-radius:20px;float:right;margin:0 0 12px 12px}\n"
      "a{color:#e0407e}\nfooter{font-size:.85em;opacity:.8;text-align:center;margin:24px 0}\n"
      "</style>\n</head>\n<body>\n<main>\n";
  page += body;
  page +=
      "\n<footer>Made with love by Lumivan for the fans of Velora. Velora and its members are "
      "invented for this game.</footer>\n</main>\n</body>\n</html>\n";
  return page;
}

}  // namespace contentgen
