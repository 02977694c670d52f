/*
 * Decodes the pictures the build generated and checks their sizes, their number and the
 * transparency of the cut-outs. Two tests work from tables of expected files, one for numbered
 * series and one for single pieces of game art, while a third walks the packaged folder to reach
 * pictures that no table names. Each file goes through Picture, whose surface is null when
 * decoding fails, so the tests check it before they read a size or a pixel. The tests only read
 * the content tree and can run in any order once the build has filled it.
 */
#include <gtest/gtest.h>

#include <string>

#include "content_paths.hpp"
#include "output.hpp"

namespace {

using content_test::kContent;
using content_test::Picture;

// Describes files named prefix, number, extension, with numbers from 0 to count - 1: "pz", ".jpg"
// and 63 stand for pz0.jpg to pz62.jpg. An empty prefix leaves just the number.
struct NumberedPictures {
  std::filesystem::path folder;
  std::string prefix, extension;
  int count, width, height;
};

TEST(GeneratedPictures, EveryNumberedPictureDecodesAtItsSize) {
  const NumberedPictures sets[] = {
      {kContent.packaged / "Members", "m", ".png", 21, 512, 512},
      {kContent.packaged / "Members", "face", ".png", 21, 256, 256},
      {kContent.packaged / "Members", "chibi", ".png", 21, 256, 320},
      {kContent.packaged / "Icons", "game", ".png", 12, 256, 256},
      {kContent.storage("VeloraBand/Puzzles"), "pz", ".jpg", 63, 1024, 1024},
      {kContent.served / "rewards", "r", ".jpg", 88, 1080, 1920},
      {kContent.served / "thumbs", "", ".png", 6, 300, 300},
  };
  for (const auto& set : sets) {
    for (int i = 0; i < set.count; ++i) {
      const auto file = set.folder / (set.prefix + contentgen::decimal(i) + set.extension);
      const Picture picture(file);
      // Fatal because the next lines dereference the surface; a wrong size is not fatal, so the
      // remaining pictures are still checked.
      ASSERT_NE(picture.surface, nullptr) << file << " does not decode: " << IMG_GetError();
      EXPECT_EQ(picture.surface->w, set.width) << file;
      EXPECT_EQ(picture.surface->h, set.height) << file;
    }
  }
}

TEST(GeneratedPictures, GameArtHasTheDocumentedSizes) {
  struct Piece {
    const char* path;
    int width, height;
  };
  // Paths are relative to the packaged folder, and width comes before height.
  const Piece pieces[] = {
      {"Icons/duel.png", 256, 256},
      {"UI/logo.png", 1024, 400},
      {"UI/bg_hub.png", 720, 1280},
      {"UI/bg_game11.png", 720, 1280},
      {"UI/bg_duel.png", 720, 1280},
      {"UI/button_pink.png", 480, 160},
      {"UI/button_round_grey.png", 160, 160},
      {"UI/glyph_home.png", 128, 128},
      {"UI/star_filled.png", 128, 128},
      {"UI/star_empty.png", 128, 128},
      {"UI/heart.png", 128, 128},
      {"UI/flower.png", 128, 128},
      {"UI/panel.png", 720, 960},
      {"UI/bar_fill.png", 600, 48},
      {"Sprites/orb_pink.png", 128, 128},
      {"Sprites/pad3.png", 256, 128},
      {"Sprites/block.png", 256, 64},
      {"Sprites/obstacle.png", 256, 64},
      {"Sprites/coin.png", 128, 128},
      {"Sprites/monster3.png", 160, 160},
      {"Sprites/particle_smoke.png", 64, 64},
      {"Sprites/card_back.png", 256, 320},
      {"Sprites/wheel.png", 720, 720},
  };
  for (const auto& piece : pieces) {
    const Picture picture(kContent.packaged / piece.path);
    ASSERT_NE(picture.surface, nullptr) << piece.path << " does not decode";
    EXPECT_EQ(picture.surface->w, piece.width) << piece.path;
    EXPECT_EQ(picture.surface->h, piece.height) << piece.path;
  }
}

TEST(GeneratedPictures, EveryPackagedPictureDecodes) {
  int checked = 0;
  // The iterator is kept by hand because a range-based for gives no access to
  // disable_recursion_pending. A default-constructed iterator, decltype(it){}, marks the end.
  for (auto it = std::filesystem::recursive_directory_iterator(kContent.packaged); it != decltype(it){}; ++it) {
    const auto& entry = *it;
    if (entry.path() == kContent.served) {
      // This acts on the next ++it, which then steps past the served folder instead of entering
      // it, so it must be called before the continue.
      it.disable_recursion_pending();  // the numbered sets above cover the served pictures
      continue;
    }
    const auto ext = entry.path().extension();
    // The extension includes its dot and is compared exactly, which leaves out the sounds and text
    // files of the same tree.
    if (ext != ".png" && ext != ".jpg") continue;
    const Picture picture(entry.path());
    EXPECT_NE(picture.surface, nullptr) << entry.path() << " does not decode";
    // Counted whether or not the picture decoded, so the total says how many were found and a
    // decoding failure is reported just once.
    ++checked;
  }
  // Without this an almost empty folder would pass, as the loop would have little or nothing to
  // check.
  EXPECT_GT(checked, 150) << "the packaged tree looks incomplete";
}

TEST(GeneratedPictures, CutOutsAreTransparentAroundTheFigure) {
  // The first and the last of the 21 members stand for the rest.
  for (int m : {0, 20}) {
    const auto id = contentgen::decimal(m);
    const Picture face(kContent.packaged / "Members" / ("face" + id + ".png"));
    const Picture chibi(kContent.packaged / "Members" / ("chibi" + id + ".png"));
    const Picture portrait(kContent.packaged / "Members" / ("m" + id + ".png"));
    ASSERT_TRUE(face.surface && chibi.surface && portrait.surface) << "member " << m;
    // In a 256 by 256 picture the point (2, 2) lies outside the largest circle that fits, and
    // (128, 128) is its centre. The chibi is 256 by 320, so (128, 150) is ten rows above its
    // middle.
    EXPECT_EQ(face.alpha(2, 2), 0) << "round face " << m << " has an opaque corner";
    EXPECT_EQ(face.alpha(128, 128), 255) << "round face " << m << " is not opaque inside";
    EXPECT_EQ(chibi.alpha(0, 0), 0) << "chibi " << m << " has a background";
    EXPECT_EQ(chibi.alpha(128, 150), 255) << "chibi " << m << " has no body in the middle";
    EXPECT_EQ(portrait.alpha(0, 0), 255) << "portrait " << m << " is not opaque";
  }
}

}  // namespace
