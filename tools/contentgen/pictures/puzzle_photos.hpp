// The photo puzzle's 63 photos, pz0.jpg ... pz62.jpg (1024x1024 JPEG), served
// from the cloud-storage folder VeloraBand/Puzzles.
//
// Photo N shows member N % 21 in pose N / 21 (three poses per member). Each
// photo is drawn for the level that shows it: the face is sized, turned and
// placed so that the feature the level's window shows (an eye, the nose or
// the lips) lies under that window. Window to photo: the photo fills the
// square container of kPhotoContainerSize units, so a window centre (x, y)
// in units lands on pixel (512 + x * 1024 / size, 512 - y * 1024 / size), and
// a window turned r degrees counter-clockwise shows a face tilted the same way.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "games/puzzle/puzzle_levels.hpp"
#include "output.hpp"
#include "pictures/canvas.hpp"
#include "pictures/person/person.hpp"
#include "thread_pool.hpp"

namespace contentgen {

inline constexpr int kPuzzlePhotoSize = 1024;
inline constexpr int kPuzzlePhotoCount = 63;

// One level entry, read back from its text form.
struct PuzzleWindow {
  int photo = 0;
  double x = 0, y = 0, width = 0, height = 0, rotation = 0;
};
std::optional<PuzzleWindow> parse_level_entry(std::string_view entry);

struct PuzzleSubject {
  int member;
  int pose;
};
PuzzleSubject puzzle_subject(int photo);

// Which feature a window shows: the eye on the window's side of the face, so
// the face stays nearer the middle of the photo.
person::Feature shown_feature(const PuzzleWindow& window, velora::puzzle::WindowShows shows);

// Where the face goes so that `feature` fills the window.
person::Placement face_placement(const person::Look& look, const PuzzleWindow& window, person::Feature feature);

std::unique_ptr<Canvas> render_puzzle_photo(const person::Look& look, int pose, const person::Placement& face);

void submit_puzzle_photos(const OutputTree& out, const std::vector<person::Look>& looks, ThreadPool& pool,
                          Failures& failures);

}  // namespace contentgen
