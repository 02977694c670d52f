/*
 * Checks the table of puzzle windows in two ways: as text, and as geometry against the faces in
 * the photos. The first tests parse each entry with a small reader of their own and compare photo
 * order, fixed rows and ranges. The last test takes the generator's placement of a face and works
 * out where the shown feature lands, then asks whether it falls inside the level's window. Levels
 * count from 1 in the messages and in the fixed rows, but from 0 in the tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>
#include <string_view>
#include <vector>

#include "games/puzzle/puzzle_levels.hpp"
#include "pictures/person/look.hpp"
#include "pictures/puzzle_photos.hpp"
#include "rng.hpp"

namespace {

using velora::puzzle::kListMap;

// The entry pz23_39_-7_130_60_354 becomes photo 23 with the values 39, -7, 130, 60 and 354.
struct Entry {
  int photo;
  std::array<int, 5> values;  // x, y, width, height, rotation
};

// Read independently of the generator's reader, with whole numbers only.
Entry read_entry(std::string_view text) {
  Entry entry{};
  std::vector<std::string_view> fields;
  // Five underscores give six fields. For the last one cut is npos, and substr shortens the huge
  // length to what is left of the text.
  for (std::size_t start = 0;;) {
    const auto cut = text.find('_', start);
    fields.push_back(text.substr(start, cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  EXPECT_EQ(fields.size(), 6u) << text;
  EXPECT_EQ(fields[0].substr(0, 2), "pz") << text;
  // from_chars must also stop exactly at the end of the field: "60x" would parse as 60 but leaves
  // a character over, so it fails.
  auto whole = [&](std::string_view field, int& out) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), out);
    EXPECT_TRUE(error == std::errc{} && end == field.data() + field.size()) << "'" << field << "' in " << text;
  };
  whole(fields[0].substr(2), entry.photo);
  // The checks above are not fatal, so the second condition keeps an entry with too few fields
  // from being read past its end; values without a field stay 0.
  for (std::size_t i = 0; i < 5 && i + 1 < fields.size(); ++i) whole(fields[i + 1], entry.values[i]);
  return entry;
}

TEST(PuzzleLevels, ShowThePhotosInTheFixedLevelOrder) {
  constexpr int order[] = {23, 2,  47, 4,  42, 55, 52, 14, 20, 6,  10, 57, 56, 22, 27, 50, 35, 38, 45, 40, 5,
                           59, 7,  16, 17, 39, 31, 44, 37, 49, 11, 54, 51, 28, 46, 13, 33, 25, 24, 21, 12, 43,
                           26, 60, 3,  29, 61, 8,  9,  0,  34, 19, 32, 18, 36, 58, 15, 48, 1,  53, 30, 62, 41};
  // Fatal, because the loop below uses the level as an index into order, which has 63 numbers.
  ASSERT_EQ(kListMap.size(), 63u) << "one entry per level";
  for (std::size_t level = 0; level < kListMap.size(); ++level)
    EXPECT_EQ(read_entry(kListMap[level]).photo, order[level]) << "level " << level + 1;
}

TEST(PuzzleLevels, KeepTheSixFixedEntriesAsWritten) {
  const std::pair<int, std::string_view> fixed[] = {
      {1, "pz23_39_-7_130_60_354"}, {2, "pz2_-132_-68_45_60_15"},   {8, "pz14_-162_-73_130_80_345"},
      {15, "pz27_162_-34_80_60_0"}, {30, "pz49_-17_17_160_70_356"}, {63, "pz41_97_-74_50_50_333"},
  };
  // Level 63 is the element at index 62.
  for (const auto& [level, entry] : fixed)
    EXPECT_EQ(kListMap[static_cast<std::size_t>(level - 1)], entry) << "level " << level;
}

TEST(PuzzleLevels, StayWithinTheRangesWithTheFixedRowsAtTheExtremes) {
  std::set<int> photos;
  for (std::size_t level = 0; level < kListMap.size(); ++level) {
    const Entry e = read_entry(kListMap[level]);
    const auto [x, y, w, h, r] = e.values;
    photos.insert(e.photo);
    const int number = static_cast<int>(level) + 1;
    EXPECT_TRUE(x >= -162 && x <= 162) << "level " << number << " x " << x;
    EXPECT_TRUE(y >= -128 && y <= 44) << "level " << number << " y " << y;
    EXPECT_TRUE(w >= 45 && w <= 160) << "level " << number << " width " << w;
    EXPECT_TRUE(h >= 40 && h <= 90) << "level " << number << " height " << h;
    EXPECT_TRUE(r >= 0 && r <= 360) << "level " << number << " rotation " << r;
    // Only the rows the game's notes call the leftmost, rightmost, narrowest and widest reach the limits.
    EXPECT_TRUE(x != -162 || number == 8) << "level " << number << " is another leftmost window";
    // Each of these reads as "if the limit is reached, it is this level": x = 162 makes the first
    // half false, so the row passes only when its number is 15.
    EXPECT_TRUE(x != 162 || number == 15) << "level " << number << " is another rightmost window";
    EXPECT_TRUE(w != 45 || number == 2) << "level " << number << " is another narrowest window";
    EXPECT_TRUE(w != 160 || number == 30) << "level " << number << " is another widest window";
  }
  // With 63 distinct whole numbers, a smallest of 0 and a largest of 62, no photo can be missing
  // or repeated.
  EXPECT_EQ(photos.size(), 63u) << "every photo 0 to 62 once";
  EXPECT_EQ(*photos.begin(), 0);
  EXPECT_EQ(*photos.rbegin(), 62);
}

// The window frame in photo pixels, built from the documented convention
// (container of kPhotoContainerSize units, y up, rotation counter-clockwise),
// not from the generator's code.
TEST(PuzzlePhotos, TheShownFeatureLiesInsideItsWindow) {
  const auto looks = contentgen::person::all_looks(contentgen::kDefaultSeed);
  // Photo pixels per container unit, for a photo 1024 pixels wide.
  const double k = 1024.0 / velora::puzzle::kPhotoContainerSize;
  for (const auto& level : velora::puzzle::kPuzzleLevels) {
    const auto window = contentgen::parse_level_entry(level.entry);
    // Fatal, because window is dereferenced from here on.
    ASSERT_TRUE(window) << level.entry;
    const auto& look = looks[static_cast<std::size_t>(contentgen::puzzle_subject(window->photo).member)];
    const auto feature = contentgen::shown_feature(*window, level.shows);
    const auto face = contentgen::face_placement(look, *window, feature);
    const auto box = contentgen::person::feature_box(look, feature);
    const double turn = window->rotation * std::numbers::pi / 180;
    // The signs pick the four corners and the centre of the box. Box and window are both convex,
    // so when the corners lie inside the window the whole box does.
    for (const auto& [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, 0}}) {
      // A corner of the feature in face units, then in photo pixels.
      const double fx = (box.x + sx * box.width / 2) * face.face_width;
      // Heights are scaled by face_width as well, since the box is measured in face widths on both
      // axes.
      const double fy = (box.y + sy * box.height / 2) * face.face_width;
      // Turns the point by the tilt of the face and then moves it to the face's place in the
      // photo.
      const double px = face.x + fx * std::cos(face.tilt) - fy * std::sin(face.tilt);
      const double py = face.y + fx * std::sin(face.tilt) + fy * std::cos(face.tilt);
      // In container units (y up), relative to the window, in the window's own axes.
      const double ux = (px - 512) / k - window->x, uy = (512 - py) / k - window->y;
      // Turning back by the window's rotation makes the window upright, so two plain comparisons
      // are enough. With a rotation of 90 degrees, a point 10 units above the centre has along =
      // 10 and across = 0.
      const double along = ux * std::cos(turn) + uy * std::sin(turn);
      const double across = -ux * std::sin(turn) + uy * std::cos(turn);
      // Half a container unit of slack is allowed at each edge: a window 130 wide accepts up to
      // 65.5 on either side of its centre.
      EXPECT_LE(std::abs(along), window->width / 2 + 0.5) << level.entry;
      EXPECT_LE(std::abs(across), window->height / 2 + 0.5) << level.entry;
    }
  }
}

}  // namespace
