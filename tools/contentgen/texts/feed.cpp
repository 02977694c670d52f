// The promotion feed and the article page of each item.
#include "texts/feed_items.hpp"
#include "texts/markup.hpp"
#include "texts/texts.hpp"

namespace contentgen {

namespace {

// Position i in feed_items() is what identifies an article: write_texts saves promo/i.html, and
// social_page spells out the same address on its own, so a change to this form has to be made
// there too.
std::string item_link(std::size_t i) { return "{server}/promo/" + decimal(static_cast<long long>(i)) + ".html"; }
std::string thumb_address(std::size_t i) { return "{server}/thumbs/" + decimal(static_cast<long long>(i)) + ".png"; }

}  // namespace

std::string feed_xml() {
  const auto items = feed_items();
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
      "<title>Melotrix</title>\n<link>{server}/social.html</link>\n"
      "<description>News for the fans of Velora, from Lumivan.</description>\n<language>en</language>\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    // The reader takes the thumbnail from between src=" and ?resize=150, so the image comes first.
    const std::string description = "<img src=\"" + thumb_address(i) +
                                    "?resize=150\" alt=\"\" width=\"150\" "
                                    "height=\"150\"/><p>" +
                                    escape_markup(item.summary) + "</p>";
    // The description is HTML carried inside XML, so the whole of it is escaped here although its
    // summary was escaped once already. An & in a summary leaves as &amp;amp; and becomes & again
    // once the XML reader and then the HTML reader have each undone one layer.
    xml += "<item>\n<title>" + escape_markup(item.title) + "</title>\n<link>" + item_link(i) +
           "</link>\n<description>" + escape_markup(description) + "</description>\n<pubDate>" + item.date +
           "</pubDate>\n<guid isPermaLink=\"true\">" + item_link(i) + "</guid>\n</item>\n";
  }
  xml += "</channel>\n</rss>\n";
  return xml;
}

// The index must lie between 0 and feed_items().size() - 1, since operator[] checks nothing;
// write_texts counts up to that size.
std::string promo_page(int index) {
  const auto items = feed_items();
  const auto& item = items[static_cast<std::size_t>(index)];
  std::string body = "<h1>" + escape_markup(item.title) + "</h1>\n<article>\n<img class=\"thumb\" src=\"" +
                     thumb_address(static_cast<std::size_t>(index)) + "\" alt=\"\">\n<p><em>" +
                     escape_markup(item.summary) + "</em></p>\n";
  for (const auto& paragraph : item.paragraphs) body += "<p>" + escape_markup(paragraph) + "</p>\n";
  body += "<p><small>" + item.date +
          "</small></p>\n</article>\n"
          "<p><a href=\"{server}/social.html\">More news from Lumivan</a></p>";
  // The title is passed unescaped because html_page escapes it; doing it here as well would show
  // entities in the browser's title.
  return html_page(item.title, body);
}

}  // namespace contentgen
