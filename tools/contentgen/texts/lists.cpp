// The packaged lists: reward addresses, puzzle answers and the house adverts.
#include "core/velora_tables.hpp"
#include "pictures/puzzle_photos.hpp"
#include "pictures/wallpapers.hpp"
#include "texts/texts.hpp"

namespace contentgen {

std::string reward_links_text() {
  std::string text;
  for (int i = 0; i < kWallpaperCount; ++i) text += "{server}/rewards/r" + decimal(i) + ".jpg\n";
  return text;
}

// One house advert a line: its picture (a packaged path, without extension),
// a tab, its title, a tab, its message. Adverts take turns, so every line
// has its own picture and copy.
std::string house_ads_text() {
  struct Ad {
    int wallpaper;
    const char* title;
    const char* message;
  };
  constexpr Ad kAds[] = {
      {3, "Velora: the new album is out", "Twelve songs, one summer: listen in every quiz"},
      {11, "Velora live on tour", "Seven cities, one stage: find the dates on the fan page"},
      {24, "A wallpaper a day", "Earn two stars in today's games and take a photo home"},
      {37, "Behind the scenes", "Rehearsals, costumes and one very tired drummer"},
      {52, "Sing along tonight", "The Sugar Orbit lyric video is out now"},
      {68, "Fan club weekend", "Meet the members, trade photos, win a signed poster"},
  };
  std::string text;
  for (const Ad& ad : kAds) {
    text += "served/rewards/r" + decimal(ad.wallpaper) + '\t' + ad.title + '\t' + ad.message + '\n';
  }
  return text;
}

std::string puzzle_answer_text() {
  std::string text;
  for (int photo = 0; photo < kPuzzlePhotoCount; ++photo) {
    text += velora::tables::kMembers[static_cast<std::size_t>(puzzle_subject(photo).member)];
    text += '\n';
  }
  return text;
}

}  // namespace contentgen
