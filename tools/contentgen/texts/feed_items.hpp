// The articles of the promotion feed: one RSS item, one promo page and one
// thumbnail each. Item N links to promo/N.html and shows thumbs/N.png.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

struct FeedItem {
  std::string title;    // as the feed carries it; some end in the site's " - Melotrix"
  std::string summary;  // one line under the thumbnail
  std::vector<std::string> paragraphs;
  std::string date;  // RFC 822, as RSS wants it
  int member;        // who is on the thumbnail
};

std::vector<FeedItem> feed_items();

}  // namespace contentgen
