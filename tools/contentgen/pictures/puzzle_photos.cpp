/*
 * Turns puzzle level entries into finished photos, working backwards from the window to the face.
 * An entry is parsed into a window, its photo number gives the member and pose, and the feature
 * under the window fixes the size, tilt and centre of the face. The renderer then paints backdrop,
 * person and light in that order. Each level is a separate pool job, and parse and save results go
 * to the shared failure list.
 */
#include "pictures/puzzle_photos.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/velora_tables.hpp"
#include "pictures/backdrop.hpp"

namespace contentgen {

namespace {

constexpr double kPixelsPerUnit = static_cast<double>(kPuzzlePhotoSize) / velora::puzzle::kPhotoContainerSize;
// The feature fills this share of the window, so a little of its surroundings shows.
constexpr double kFill = 0.82;
constexpr double kMinFaceWidth = 300, kMaxFaceWidth = 760;

// Succeeds only if the whole text is one integer: "-40" gives -40, while "", "12x" and values too
// big for an int give nullopt.
std::optional<int> read_int(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Expects six fields joined by '_', the first being "pz" and the photo number. For example,
// "pz5_-120_80_200_150_10" is photo 5 with x -120, y 80, width 200, height 150 and rotation 10.
// Any missing, extra or non-integer field rejects the entry.
std::optional<PuzzleWindow> parse_level_entry(std::string_view entry) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const auto cut = entry.find('_', start);
    // For the last field cut is npos, so the count is huge and substr shortens it to the end of
    // the entry.
    fields.push_back(entry.substr(start, cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  if (fields.size() != 6 || !fields[0].starts_with("pz")) return std::nullopt;
  const auto photo = read_int(fields[0].substr(2));
  if (!photo) return std::nullopt;
  int numbers[5];
  for (int i = 0; i < 5; ++i) {
    const auto value = read_int(fields[static_cast<std::size_t>(i) + 1]);
    if (!value) return std::nullopt;
    numbers[i] = *value;
  }
  return PuzzleWindow{
      *photo, double(numbers[0]), double(numbers[1]), double(numbers[2]), double(numbers[3]), double(numbers[4])};
}

PuzzleSubject puzzle_subject(int photo) {
  const int members = static_cast<int>(velora::tables::kMembers.size());
  return {photo % members, photo / members};
}

person::Feature shown_feature(const PuzzleWindow& window, velora::puzzle::WindowShows shows) {
  using velora::puzzle::WindowShows;
  switch (shows) {
    case WindowShows::Eye:
      return window.x < 0 ? person::Feature::LeftEye : person::Feature::RightEye;
    case WindowShows::Nose:
      return person::Feature::Nose;
    case WindowShows::Lips:
      break;
  }
  return person::Feature::Lips;
}

person::Placement face_placement(const person::Look& look, const PuzzleWindow& window, person::Feature feature) {
  const person::FaceBox box = person::feature_box(look, feature);
  const double width_px = window.width * kPixelsPerUnit, height_px = window.height * kPixelsPerUnit;
  // The tighter of the two ratios wins, so the feature fits both ways. When the clamp takes
  // effect, the feature may fill more or less of the window than kFill.
  const double face_width = std::clamp(std::min(width_px * kFill / box.width, height_px * kFill / box.height),
                                       kMinFaceWidth, kMaxFaceWidth);
  // Counter-clockwise on screen is a negative turn in cairo's y-down space.
  const double tilt = -window.rotation * std::numbers::pi / 180;
  const double centre_x = kPuzzlePhotoSize / 2.0 + window.x * kPixelsPerUnit;
  const double centre_y = kPuzzlePhotoSize / 2.0 - window.y * kPixelsPerUnit;
  // The feature's offset from the face centre turns with the face, so it is rotated before being
  // subtracted from the window centre. With no tilt, a face width of 500 and a box at (-0.2,
  // -0.02), the offset is (-100, -10), and the face centre lands 100 px right of and 10 px below
  // the window centre.
  const double fx = box.x * face_width, fy = box.y * face_width;
  return {centre_x - (fx * std::cos(tilt) - fy * std::sin(tilt)),
          centre_y - (fx * std::sin(tilt) + fy * std::cos(tilt)), face_width, tilt};
}

std::unique_ptr<Canvas> render_puzzle_photo(const person::Look& look, int pose, const person::Placement& face) {
  auto canvas = std::make_unique<Canvas>(kPuzzlePhotoSize, kPuzzlePhotoSize);
  cairo_t* cr = canvas->cr();
  const double size = kPuzzlePhotoSize;
  // Each pose is a different shoot: another backdrop in shifted colours.
  person::Look set = look;
  // Poses 0, 1 and 2 step 1, 3 and 5 places round the seven backdrops, so a member's three photos
  // differ. The colour weights below start at 0 for pose 0.
  set.backdrop = static_cast<person::Backdrop>((static_cast<int>(look.backdrop) + 2 * pose + 1) % 7);
  set.backdrop_light = mix(look.backdrop_light, lighter(look.accent, 0.6), 0.35 * pose);
  set.backdrop_deep = mix(look.backdrop_deep, look.accent, 0.3 * pose);
  draw_backdrop(cr, set, size, size, 10 + pose);

  person::Pose expression;
  expression.expression = pose == 0   ? person::Expression::Smile
                          : pose == 1 ? person::Expression::Grin
                                      : person::Expression::Calm;
  expression.gaze = pose == 2 ? 0.45 : 0.0;
  person::draw_person(cr, look, face, expression);

  // Studio light from the top left and a soft vignette, as in a photo.
  set_radial(cr, size * 0.2, size * 0.1, 0, size * 0.6, {{0, {1, 0.97, 0.9}, 0.25}, {1, {1, 1, 1}, 0}});
  cairo_paint(cr);
  set_radial(cr, size / 2, size / 2, size * 0.45, size * 0.75, {{0, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.3}});
  cairo_paint(cr);
  return canvas;
}

void submit_puzzle_photos(const OutputTree& out, const std::vector<person::Look>& looks, ThreadPool& pool,
                          Failures& failures) {
  // The jobs copy this local path but refer to the arguments, so out, looks and failures must
  // outlive them. Looks must be indexed by member number.
  const auto folder = out.storage("VeloraBand/Puzzles");
  for (const auto& level : velora::puzzle::kPuzzleLevels) {
    pool.submit([&, folder] {
      const auto window = parse_level_entry(level.entry);
      if (!window) {
        failures.record(Error{"unreadable puzzle level " + std::string(level.entry)});
        return;
      }
      const auto subject = puzzle_subject(window->photo);
      const auto& look = looks[static_cast<std::size_t>(subject.member)];
      const auto face = face_placement(look, *window, shown_feature(*window, level.shows));
      const auto photo = render_puzzle_photo(look, subject.pose, face);
      failures.record(photo->save_jpeg(folder / ("pz" + decimal(window->photo) + ".jpg"), 88));
    });
  }
}

}  // namespace contentgen
