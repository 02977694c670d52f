/*
 * Builds one tall PNG that shows samples of the generated pictures and sound clips in titled
 * sections. A first pass lists the files of each section and adds up the heights, because the
 * canvas size must be known before drawing; a second pass draws titles and cells. Both passes use
 * section_height and skip empty sections, and they must go on agreeing or the sections would
 * overlap or run off the sheet. Each file becomes a cairo surface, from its pixels or from its
 * spectrogram, and is fitted into a cell over a checkerboard.
 */
#include "pictures/contact_sheet.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "audio/codec.hpp"
#include "audio/short_time_power.hpp"
#include "pictures/canvas.hpp"
#include "pictures/puzzle_photos.hpp"

namespace contentgen {

namespace {

// One titled block of the sheet. The spectrograms flag changes both which files are collected and
// how they are turned into pictures. A cell must fit between the side margins, and every must be
// at least 1, since it is the step of the sampling loop.
struct Section {
  const char* title;
  std::filesystem::path folder;
  std::string prefix;  // only files whose name starts with it
  double cell_width, cell_height;
  std::size_t every = 1;        // take every n-th file, for samples
  bool puzzle_windows = false;  // outline the level's window on each photo
  bool spectrograms = false;    // audio files, shown as their spectrograms
};

// "m2" before "m10": runs of digits compare by value.
bool natural_less(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Walks both names together. For m2.png and m10.png the m matches, then the runs compare as 2
  // and 10, so m2.png comes first.
  const std::string x = a.filename().string(), y = b.filename().string();
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0, j = 0;
  while (i < x.size() && j < y.size()) {
    if (digit(x[i]) && digit(y[j])) {
      long long nx = 0, ny = 0;
      i = static_cast<std::size_t>(std::from_chars(x.data() + i, x.data() + x.size(), nx).ptr - x.data());
      j = static_cast<std::size_t>(std::from_chars(y.data() + j, y.data() + y.size(), ny).ptr - y.data());
      // Runs of equal value, such as 02 and 2, are passed over and the rest of the names decides.
      if (nx != ny) return nx < ny;
    } else {
      if (x[i] != y[j]) return x[i] < y[j];
      ++i;
      ++j;
    }
  }
  // At least one name is used up here, so the shorter remainder sorts first. Equal names give
  // false, as std::sort requires.
  return x.size() - i < y.size() - j;
}

std::vector<std::filesystem::path> pictures_in(const Section& section) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, and the section is then left out of the sheet.
  for (const auto& entry : std::filesystem::directory_iterator(section.folder, ec)) {
    const auto ext = entry.path().extension();
    const bool wanted = section.spectrograms ? ext == ".ogg" : (ext == ".png" || ext == ".jpg");
    if (wanted && entry.path().filename().string().starts_with(section.prefix)) files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting must come before sampling for the same files to be
  // picked each time. With every = 3, seven files give the first, fourth and seventh.
  std::sort(files.begin(), files.end(), natural_less);
  std::vector<std::filesystem::path> picked;
  for (std::size_t i = 0; i < files.size(); i += section.every) picked.push_back(files[i]);
  return picked;
}

// Any picture the game can decode, as a cairo surface (null when unreadable).
cairo_surface_t* load_picture(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  // Brings whatever format was decoded to one 32-bit layout that matches cairo's word order. The
  // surface returned at the end belongs to the caller.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
  cairo_surface_flush(surface);
  auto* dst = cairo_image_surface_get_data(surface);
  const int dst_stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < argb->h; ++y) {
    // The two surfaces may pad their rows differently, so each is stepped by its own stride.
    const auto* src = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
    auto* row = dst + y * dst_stride;
    for (int x = 0; x < argb->w; ++x) {
      uint32_t p;
      std::memcpy(&p, src + 4 * x, 4);
      const uint32_t a = p >> 24;
      // SDL's colours are straight, while cairo expects them multiplied by alpha. The 127 rounds
      // to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      p = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
      std::memcpy(row + 4 * x, &p, 4);
    }
  }
  // Tells cairo that the memory was changed directly, so it does not rely on anything cached from
  // before.
  cairo_surface_mark_dirty(surface);
  SDL_FreeSurface(argb);
  return surface;
}

// A clip's spectrogram, `width` × `height`: time to the right, 60 Hz to 16 kHz
// upwards on a log scale, level from 80 dB below the clip's loudest point
// (black) through purple and orange to pale yellow. Null when unreadable.
cairo_surface_t* spectrogram_picture(const std::filesystem::path& file, int width, int height) {
  auto audio = contentgen::audio::read_audio(file);
  // Clips of fewer than 4096 frames also return null and so show up as a red cell.
  if (!audio || audio->frames() < 4096) return nullptr;
  const auto spectra = contentgen::audio::spectrogram(*audio, 2048, 1024);
  const std::size_t frames = spectra.frames();
  // The tiny floor keeps the later division valid for a silent clip, which then comes out black.
  float loudest = 1e-20f;
  for (float p : spectra.power) loudest = std::max(loudest, p);
  // The bins of each pixel row, highest row first.
  std::vector<std::pair<std::size_t, std::size_t>> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    auto bin_at = [&](double fraction) {
      const double hz = 60.0 * std::pow(16000.0 / 60.0, fraction);
      // Skips bin 0 and stops at the last bin, so rows above the highest frequency in the data
      // repeat that bin.
      return std::clamp<std::size_t>(static_cast<std::size_t>(hz / spectra.bin_hz), 1, spectra.bins - 1);
    };
    // Rows are evenly spaced in log frequency: at 110 rows each is about 5 percent higher than the
    // one below.
    const std::size_t low = bin_at(1.0 - (y + 1.0) / height), high = bin_at(1.0 - static_cast<double>(y) / height);
    // The upper bin is exclusive. Low rows are narrower than a bin, so at least one bin is forced
    // and neighbouring rows may show the same one.
    rows[static_cast<std::size_t>(y)] = {low, std::max(low + 1, high)};
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  auto* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int x = 0; x < width; ++x) {
    // Spreads the frames over the columns with at least one per column. With 290 frames on 580
    // columns, columns 0 and 1 both show frame 0; with 1160 frames each column covers two.
    const std::size_t first = static_cast<std::size_t>(x) * frames / static_cast<std::size_t>(width);
    const std::size_t last = std::max(first + 1,
                                      static_cast<std::size_t>(x + 1) * frames / static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
      float power = 0.0f;
      for (std::size_t f = first; f < last && f < frames; ++f) {
        const auto frame = spectra.frame(f);
        for (std::size_t k = rows[static_cast<std::size_t>(y)].first; k < rows[static_cast<std::size_t>(y)].second; ++k)
          power = std::max(power, frame[k]);
      }
      // Maps -80 dB to 0 and the loudest point to 1, so -40 dB gives 0.5. The added 1e-12 keeps
      // the logarithm finite at zero power.
      const double level = std::clamp((10.0 * std::log10(power / loudest + 1e-12) + 80.0) / 80.0, 0.0, 1.0);
      // Black, purple, orange, pale yellow.
      auto channel = [level](double a, double b, double c, double d) {
        // Three equal segments join the four colours. Level 0.5 gives t = 1.5, halfway from purple
        // to orange: red 180, green 69, blue 85.
        const double t = level * 3.0;
        const double v = t < 1 ? a + (b - a) * t : t < 2 ? b + (c - b) * (t - 1) : c + (d - c) * (t - 2);
        return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
      };
      // The pixels are opaque, so they need no multiplying by alpha.
      const uint32_t pixel = 0xFF000000u | (channel(0, 120, 240, 252) << 16) | (channel(0, 28, 110, 240) << 8) |
                             channel(8, 130, 40, 170);
      std::memcpy(pixels + y * stride + 4 * x, &pixel, 4);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Makes transparent parts of a picture visible. The last squares are cut to the cell: 128 pixels
// hold ten squares of 12 and one of 8.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  const double s = 12;
  for (double yy = 0; yy < h; yy += s)
    for (double xx = 0; xx < w; xx += s) {
      const bool dark = static_cast<int>(xx / s + yy / s) % 2 == 0;
      set_colour(cr, dark ? hex(0xb4b2c4) : hex(0xcfcdda));
      cairo_rectangle(cr, x + xx, y + yy, std::min(s, w - xx), std::min(s, h - yy));
      cairo_fill(cr);
    }
}

// Outlines, in photo pixels, the window of the level that shows this photo.
void outline_puzzle_window(cairo_t* cr, const std::filesystem::path& photo_file) {
  // Runs under the caller's transform, where one unit is one photo pixel. There is no early exit,
  // so a photo shared by several levels gets an outline for each.
  for (const auto& level : velora::puzzle::kPuzzleLevels) {
    const auto window = parse_level_entry(level.entry);
    if (!window || photo_file.stem().string() != "pz" + decimal(window->photo)) continue;
    // Photo pixels per unit of the level's coordinates, which are measured from the centre of the
    // photo.
    const double k = static_cast<double>(kPuzzlePhotoSize) / velora::puzzle::kPhotoContainerSize;
    cairo_save(cr);
    // Level coordinates have y pointing up and cairo has it pointing down, so both y and the
    // rotation change sign.
    cairo_translate(cr, kPuzzlePhotoSize / 2.0 + window->x * k, kPuzzlePhotoSize / 2.0 - window->y * k);
    cairo_rotate(cr, -window->rotation * std::numbers::pi / 180);
    cairo_rectangle(cr, -window->width * k / 2, -window->height * k / 2, window->width * k, window->height * k);
    cairo_restore(cr);
    set_colour(cr, hex(0xffe600));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
}

// Sheet layout in pixels; kTitle is the height reserved for a section's heading.
constexpr double kSheetWidth = 2400, kMargin = 24, kGap = 10, kTitle = 44;

double section_height(const Section& s, std::size_t count) {
  // The last cell of a row needs no gap after it, hence the added kGap. Cells 180 wide give 2362 /
  // 190, so 12 per row; 25 files then take 3 rows and, at 180 high, 44 + 3 * 190 + 10 = 624
  // pixels. The wrapping test in write_contact_sheet has to give the same count.
  const auto per_row = static_cast<std::size_t>((kSheetWidth - 2 * kMargin + kGap) / (s.cell_width + kGap));
  const std::size_t rows = (count + per_row - 1) / per_row;
  return kTitle + rows * (s.cell_height + kGap) + kGap;
}

}  // namespace

Status write_contact_sheet(const OutputTree& out, const std::filesystem::path& file) {
  const auto storage = out.storage("VeloraBand/Puzzles");
  const std::vector<Section> sections = {
      {"Portraits  Members/m*", out.packaged / "Members", "m", 180, 180},
      {"Round faces  Members/face*", out.packaged / "Members", "face", 128, 128},
      {"Chibis  Members/chibi*", out.packaged / "Members", "chibi", 128, 160},
      {"Game icons  Icons/*", out.packaged / "Icons", "", 150, 150},
      {"UI  UI/*", out.packaged / "UI", "", 150, 150},
      {"Sprites  Sprites/*", out.packaged / "Sprites", "", 120, 120},
      {"Reward wallpapers (every 3rd)  served/rewards", out.served / "rewards", "r", 135, 240, 3},
      {"Puzzle photos (every 3rd)  storage .../VeloraBand/Puzzles", storage, "pz", 180, 180, 3, true},
      {"Feed thumbnails  served/thumbs", out.served / "thumbs", "", 150, 150},
      {"Song clips, spectrograms (60 Hz to 16 kHz)  Song/s*", out.packaged / "Song", "s", 580, 110, 1, false, true},
  };
  std::vector<std::vector<std::filesystem::path>> files;
  double height = kMargin;
  for (const auto& s : sections) {
    // Empty lists are stored too, so that files and sections share their indices in the second
    // pass.
    files.push_back(pictures_in(s));
    if (!files.back().empty()) height += section_height(s, files.back().size());
  }
  Canvas sheet(static_cast<int>(kSheetWidth), static_cast<int>(height + kMargin));
  cairo_t* cr = sheet.cr();
  set_colour(cr, hex(0xffffff));
  cairo_paint(cr);
  double y = kMargin;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& s = sections[i];
    if (files[i].empty()) continue;
    TextStyle title{"DejaVu Sans Bold", 26, hex(0x3a3350)};
    const double title_width = text_width(cr, s.title, title);
    // Text is drawn around its centre, so half the width is added to line the title up with the
    // left margin.
    draw_text(cr, s.title, title, kMargin + title_width / 2, y + kTitle / 2);
    double x = kMargin, row_y = y + kTitle;
    for (const auto& path : files[i]) {
      // Wraps before drawing a cell that would cross the right margin.
      if (x + s.cell_width > kSheetWidth - kMargin) {
        x = kMargin;
        row_y += s.cell_height + kGap;
      }
      checker(cr, x, row_y, s.cell_width, s.cell_height);
      // Spectrograms are made at the exact cell size and so are not rescaled, unlike loaded
      // pictures.
      cairo_surface_t* picture = s.spectrograms ? spectrogram_picture(path, static_cast<int>(s.cell_width),
                                                                      static_cast<int>(s.cell_height))
                                                : load_picture(path);
      if (picture) {
        const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        // The smaller ratio fits the whole picture and may also enlarge it. A 480x160 button in a
        // 150x150 cell gets 0.3125 and becomes 150x50, with 50 pixels free above and below.
        const double scale = std::min(s.cell_width / w, s.cell_height / h);
        cairo_save(cr);
        cairo_translate(cr, x + (s.cell_width - w * scale) / 2, row_y + (s.cell_height - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        // The filter belongs to the current source pattern, so it has to be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        // Must come before the restore, because the outline is given in photo pixels and relies on
        // this scale.
        if (s.puzzle_windows) outline_puzzle_window(cr, path);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        if (s.spectrograms) {
          const TextStyle label{"DejaVu Sans Bold", 16, hex(0xffffff)};
          const std::string name = path.stem().string();
          // Drawn after the restore, so the label is placed and sized in sheet pixels.
          draw_text(cr, name, label, x + 8 + text_width(cr, name, label) / 2, row_y + 14);
        }
      } else {
        // An unreadable file keeps its place as a red cell, which makes it stand out and keeps the
        // row count in step with the computed height.
        set_colour(cr, hex(0xff0000));
        cairo_rectangle(cr, x, row_y, s.cell_width, s.cell_height);
        cairo_fill(cr);
      }
      x += s.cell_width + kGap;
    }
    y += section_height(s, files[i].size());
  }
  return sheet.save_png(file);
}

}  // namespace contentgen
