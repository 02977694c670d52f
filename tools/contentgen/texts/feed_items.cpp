/*
 * Holds the wording of the promotion articles and builds it as a fresh vector on each call, with
 * member and song names looked up by number in the velora tables. The RSS feed, the promo pages
 * and the social page call feed_items() and number the articles by their position in it, so the
 * order of the list decides their addresses. The texts are plain, without entities; the functions
 * that put them into XML or HTML escape them.
 */
#include "texts/feed_items.hpp"

#include "core/velora_tables.hpp"

namespace contentgen {

namespace {

// Returns a std::string so that literals can be joined to it with + on either side. The number is
// not checked here, so it has to be a valid position in kMembers.
std::string member(int i) { return std::string(velora::tables::kMembers[static_cast<std::size_t>(i)]); }
// The same rule holds for kSongs. An article may look its song up more than once, as the first
// does with 36 in title and text, so those numbers have to change together.
std::string song(int i) { return std::string(velora::tables::kSongs[static_cast<std::size_t>(i)]); }

}  // namespace

std::vector<FeedItem> feed_items() {
  // Entries run from the oldest date to the newest. Adding one at the end leaves the existing
  // addresses alone, while one inserted at the front would turn promo/0.html into another article
  // and shift the guids by one. The number closing an entry picks the member on the thumbnail and,
  // where the text names members, is one of them: the first entry quotes member(4) and ends in 4.
  // Counts in the wording, such as 88 wallpapers, are typed by hand and do not follow
  // kWallpaperCount.
  return {
      {"Velora announce the " + song(36) + " tour - Melotrix",
       "Twelve cities, one glittering stage and a brand-new encore.",
       {"The group has revealed the dates of its next tour, named after the fan favourite " + song(36) +
            ". Every show closes with a medley voted by the audience.",
        member(4) + " promised that the stage will be \"sweeter than anything we have baked before\"."},
       "Mon, 03 Jun 2024 10:00:00 +0000",
       4},
      {"Behind the scenes: how " + song(37) + " got its sparkle",
       "A day in the studio with the producers and a very patient metronome.",
       {"It took forty takes, three pots of tea and one broken tambourine to find the chorus of " + song(37) + ".",
        member(11) + " hums the first idea into a phone at two in the morning; the rest of the group builds it "
                     "up layer by layer."},
       "Wed, 05 Jun 2024 14:30:00 +0000",
       11},
      {"Fan art week: 21 portraits, one big family - Melotrix",
       "Our favourite drawings of every member, from pencil sketches to pixel art.",
       {"Thousands of drawings arrived this week. We picked one for each of the 21 members and asked them to "
        "choose a winner.",
        member(7) + " loved a watercolour of the whole group on a rooftop at sunset."},
       "Fri, 07 Jun 2024 09:15:00 +0000",
       7},
      {"Quiz night recap: the hardest song intro of the season",
       "Only three fans named it in under a second. Can you?",
       {"At our monthly quiz night the trickiest question was the first second of " + song(26) + ", played backwards.",
        "The winning team, \"Velvet Weather Forecast\", took home signed posters and a lot of glory."},
       "Mon, 10 Jun 2024 18:00:00 +0000",
       14},
      {"Rhythm challenge: can you keep up with " + song(39) +
           " on the hardest pad layout we have ever built for the game? - Melotrix",
       "Four pads, two hundred beats, one very fast chorus.",
       {"The new rhythm stage asks for perfect timing from the first bar to the last. Our best tester reached a "
        "five-times multiplier in the second chorus.",
        "Tip from " + member(19) + ": watch the orbs, not the pads."},
       "Wed, 12 Jun 2024 12:00:00 +0000",
       19},
      {"New wallpapers every day: collect all 88 rewards",
       "Finish a daily mission with two stars and a new wallpaper is yours.",
       {"Every completed daily mission unlocks the next wallpaper in the collection, 88 in all, with every "
        "member and many song titles.",
        "Save them to your gallery or share them with friends straight from the reward panel."},
       "Fri, 14 Jun 2024 08:00:00 +0000",
       2},
      {"Meet the members: " + member(0) + " and " + member(1) + " answer your questions",
       "Favourite snacks, first concerts and the secret of the perfect high note.",
       {member(0) + " admits to practising dance moves in the supermarket queue. " + member(1) +
            " never travels without a tiny keyboard.",
        "Both agree that " + song(0) + " is the song they would sing on the moon."},
       "Mon, 17 Jun 2024 16:45:00 +0000",
       0},
      {"Lumivan studio diary: building the photo puzzle",
       "How we hid every member behind a tiny turned window.",
       {"Each level shows just an eye, a nose or a smile through a small window. Sixty-three photos, three "
        "poses for each member.",
        "Stuck? Spend flowers to widen the window, but try guessing first!"},
       "Wed, 19 Jun 2024 11:20:00 +0000",
       16},
  };
}

}  // namespace contentgen
