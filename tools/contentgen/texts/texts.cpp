/*
 * Builds each text in memory and writes it under the packaged or served folder, handing the result
 * of every write to failures and going on to the next file without looking at it.
 */
#include "texts/texts.hpp"

#include "texts/feed_items.hpp"

namespace contentgen {

void write_texts(const OutputTree& out, Failures& failures) {
  failures.record(write_file(out.packaged / "RewardLinks.txt", reward_links_text()));
  failures.record(write_file(out.packaged / "PuzzleAnswer.txt", puzzle_answer_text()));
  failures.record(write_file(out.packaged / "HouseAds.txt", house_ads_text()));
  failures.record(write_file(out.served / "feed.xml", feed_xml()));
  // Counting the list itself gives a new article its page without a change here.
  const auto count = static_cast<int>(feed_items().size());
  for (int i = 0; i < count; ++i)
    failures.record(write_file(out.served / "promo" / (decimal(i) + ".html"), promo_page(i)));
  failures.record(write_file(out.served / "probe.html", probe_page()));
  failures.record(write_file(out.served / "privacy.html", privacy_page()));
  failures.record(write_file(out.served / "social.html", social_page()));
}

}  // namespace contentgen
