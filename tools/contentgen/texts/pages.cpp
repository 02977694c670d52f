// The served pages that stand alone: probe, privacy policy and the maker's page.
#include "texts/feed_items.hpp"
#include "texts/markup.hpp"
#include "texts/texts.hpp"

namespace contentgen {

std::string probe_page() {
  // The body is already HTML and goes in as it stands; only the title is escaped by html_page.
  return html_page("Velora content server", "<h1>Online</h1>\n<p>The Velora content server is reachable.</p>");
}

std::string privacy_page() {
  // The raw string keeps its quotes and line breaks and reaches the page as HTML, so a literal &
  // or < added to the wording has to be written as an entity by hand.
  return html_page("Privacy policy", R"(<h1>Privacy policy</h1>
<section>
<p>The Velora fan games are made by Lumivan. This page explains what the games keep and send.</p>
<h2>What stays on your device</h2>
<p>Your progress, best scores, stars, flowers, lives and daily missions are saved in a small
database in the game's data folder on your own computer. Nothing of it is sent anywhere.</p>
<h2>What the games download</h2>
<p>Reward wallpapers, puzzle photos, rhythm-game songs and the news feed are fetched from the
game's content server. These requests carry no account, name or identifier of yours. Downloaded
photos and songs are kept in the data folder so they work offline later.</p>
<h2>Adverts</h2>
<p>The adverts are house adverts for our own games and pages. They do not track you.</p>
<h2>Leaderboards</h2>
<p>Scores are kept in local leaderboards on your device.</p>
<h2>Your gallery and clipboard</h2>
<p>A wallpaper is saved to your pictures folder only when you press Save. Sharing copies a short
message to your clipboard and opens the picture with your own programs.</p>
<h2>Contact</h2>
<p>Questions? Write to Lumivan at hello@lumivan.example.</p>
</section>)");
}

std::string social_page() {
  // The fixed part closes its section before the heading, so each post appended below stands as an
  // article card of its own.
  std::string body = R"(<h1>Lumivan</h1>
<section>
<p><strong>Lumivan</strong> makes small, bright games for music fans. We built the Velora fan games:
twelve mini games, a two-player duel, a rhythm stage and a photo puzzle.</p>
<p>Follow us for new levels, wallpapers and behind-the-scenes stories.</p>
</section>
<h2>Latest posts</h2>
)";
  const auto items = feed_items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The address has to match the file names write_texts gives the articles: post 2 links to
    // {server}/promo/2.html. Titles and summaries come as plain text and are escaped here, because
    // html_page takes the body as it is.
    body += "<article><a href=\"{server}/promo/" + decimal(static_cast<long long>(i)) + ".html\">" +
            escape_markup(items[i].title) + "</a><br>" + escape_markup(items[i].summary) + "</article>\n";
  }
  // This stays outside the loop, so the policy link appears even if there are no posts.
  body += "<p><a href=\"{server}/privacy.html\">Privacy policy</a></p>";
  return html_page("Lumivan", body);
}

}  // namespace contentgen
