// montage OUT.png COLUMNS CELL_WIDTH PICTURE...
//
// Scales every picture to CELL_WIDTH pixels wide (keeping its aspect), lays
// them out left to right in COLUMNS columns, and writes each file's name
// (without folder and extension) under its picture. Pictures that do not load
// leave a grey cell with their name, so a missing state shows on the sheet.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Builds one contact sheet in memory and saves it as a PNG. The arguments and the first picture
// fix the cell size, the cell size and picture count fix the sheet size, and then one loop fills
// each cell and its label in argument order. A picture that fails to load is reported on stderr
// but does not change the exit status.
constexpr int kGap = 8;
constexpr int kLabelHeight = 26;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Returns 0 for anything but a whole positive decimal number, so 0 serves as the error value:
// "12px", "-3" and an overflowing number all give 0.
int parse_positive(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return (error == std::errc() && end == text.data() + text.size() && value > 0) ? value : 0;
}

void draw_label(SDL_Surface* sheet, TTF_Font* font, const std::string& label, SDL_Rect cell) {
  if (font == nullptr) return;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{30, 24, 60, 255});
  if (text == nullptr) return;
  // A label narrower than the cell is centred: 120 pixels in a 200 pixel cell start 40 in. A wider
  // one starts at the cell's left edge and loses its right end, so it never runs into the next
  // column.
  SDL_Rect at{cell.x + (cell.w - std::min(text->w, cell.w)) / 2, cell.y + cell.h + 4, std::min(text->w, cell.w),
              text->h};
  SDL_Rect from{0, 0, at.w, text->h};
  SDL_BlitSurface(text, &from, sheet, &at);
  SDL_FreeSurface(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: montage OUT.png COLUMNS CELL_WIDTH PICTURE...\n");
    return 2;
  }
  const int columns = parse_positive(argv[2]);
  const int cell_w = parse_positive(argv[3]);
  if (columns == 0 || cell_w == 0) {
    std::fprintf(stderr, "montage: COLUMNS and CELL_WIDTH must be positive integers\n");
    return 2;
  }
  const int count = argc - 4;
  if (IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "montage: %s\n", SDL_GetError());
    return 1;
  }
  // Cells take the first picture's shape: a 9:16 portrait, or a wide window's.
  int cell_h = cell_w * 16 / 9;
  if (SDL_Surface* first = IMG_Load(argv[4])) {
    // Multiplying before dividing keeps the ratio in integers: 1280x720 at width 320 gives 720 *
    // 320 / 1280 = 180.
    if (first->w > 0) cell_h = first->h * cell_w / first->w;
    SDL_FreeSurface(first);
  }
  // Rounds up so a partly filled last row gets its space: 7 pictures in 3 columns need (7 + 2) / 3
  // = 3 rows.
  const int rows = (count + columns - 1) / columns;
  const int sheet_w = kGap + columns * (cell_w + kGap);
  const int sheet_h = kGap + rows * (cell_h + kLabelHeight + kGap);

  // Without the font the sheet is still made, only with no labels.
  TTF_Font* font = TTF_OpenFont(kFont, 14);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheet_w, sheet_h, 32, SDL_PIXELFORMAT_RGBA32);
  if (sheet == nullptr) {
    std::fprintf(stderr, "montage: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 244, 242, 250, 255));

  for (int i = 0; i < count; ++i) {
    const std::filesystem::path file = argv[4 + i];
    SDL_Rect cell{kGap + (i % columns) * (cell_w + kGap), kGap + (i / columns) * (cell_h + kLabelHeight + kGap), cell_w,
                  cell_h};
    SDL_FillRect(sheet, &cell, SDL_MapRGBA(sheet->format, 190, 190, 198, 255));
    if (SDL_Surface* picture = IMG_Load(file.c_str())) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(picture);
      if (converted != nullptr) {
        SDL_Rect to = cell;
        // A shorter picture leaves grey below it; the cap keeps a taller one off the label and the
        // row beneath.
        to.h = std::min(cell_h, converted->h * cell_w / std::max(1, converted->w));
        SDL_BlitScaled(converted, nullptr, sheet, &to);
        SDL_FreeSurface(converted);
      }
    } else {
      std::fprintf(stderr, "montage: %s: %s\n", file.c_str(), IMG_GetError());
    }
    draw_label(sheet, font, file.stem().string(), cell);
  }

  const int saved = IMG_SavePNG(sheet, argv[1]);
  if (saved != 0) std::fprintf(stderr, "montage: %s: %s\n", argv[1], IMG_GetError());
  SDL_FreeSurface(sheet);
  if (font != nullptr) TTF_CloseFont(font);
  TTF_Quit();
  IMG_Quit();
  return saved == 0 ? 0 : 1;
}
