// Every text file the generator makes:
//   packaged  RewardLinks.txt   88 lines, "{server}/rewards/r<i>.jpg"
//             PuzzleAnswer.txt  63 lines, line N = the member of puzzle photo N
//   served    feed.xml          RSS 2.0 promotion feed (items in feed_items.hpp)
//             promo/<N>.html    the article of feed item N
//             probe.html        the connectivity probe
//             privacy.html      the privacy policy
//             social.html       the maker's (Lumivan's) social page
//             leaderboards/ceilings.json  every shared board and its ceiling
// Addresses of our own content start with the token {server}, which the game
// and the content server replace by the server's base address.
#pragma once

#include <string>

#include "output.hpp"

namespace contentgen {

std::string reward_links_text();
std::string puzzle_answer_text();
std::string house_ads_text();
std::string feed_xml();
std::string promo_page(int item);
std::string probe_page();
std::string privacy_page();
std::string social_page();

void write_texts(const OutputTree& out, Failures& failures);
// Once the beat files are written: the songs' ceilings come from them.
Status write_leaderboard_ceilings(const OutputTree& out);

}  // namespace contentgen
