// The packaged lists: reward addresses and puzzle answers.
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

std::string puzzle_answer_text() {
    std::string text;
    for (int photo = 0; photo < kPuzzlePhotoCount; ++photo) {
        text += velora::tables::kMembers[static_cast<std::size_t>(puzzle_subject(photo).member)];
        text += '\n';
    }
    return text;
}

}  // namespace contentgen
