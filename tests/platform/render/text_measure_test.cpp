/*
 * Checks measure_wrapped against SDL_ttf itself: a text is drawn by TTF_RenderUTF8_Blended_Wrapped
 * and measured with the same font and wrap width, and both sizes must agree to the pixel. The
 * first test crosses three faces, three sizes and twelve texts; the second covers input that must
 * give zero lines. Both start SDL_ttf only when it is not running yet and leave it running, so
 * either can run alone or after the other.
 */
#include "platform/render/text_measure.hpp"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/font_faces.hpp"

namespace velora::platform {
namespace {

// Measuring must agree with what the wrapped renderer then draws, or a text
// fitted by measuring overflows its box (or shrinks for nothing).
TEST(TextMeasure, AgreesWithTheWrappedRenderer) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
  struct Case {
    const char* text;
    int wrap_px;
  };
  // A width of 1 << 20 is 1048576 px, wider than the texts given it even at 41 px, so those rows
  // measure one unbroken line.
  const Case cases[] = {
      {"Velora", 1 << 20},
      {"Velora", 40},  // one word wider than the line: cut inside it
      {"twelve games for true fans", 120},
      {"twelve games for true fans", 1 << 20},
      {"two  spaces  between", 90},
      {"a\nb", 200},
      {"a\n\nb", 200},  // an empty line counts
      {"ends with a newline\n", 300},
      {"trailing space ", 60},
      {"Ünïcödé wörds wrap by characters, not bytes", 110},
      {"Supercalifragilisticexpialidocious and more", 70},
      {"Answer 10 questions about Velora to unlock every game.", 260},
  };
  for (Face face : {Face::Display, Face::Body, Face::Symbol}) {
    const std::string path = face_file(face);
    ASSERT_FALSE(path.empty()) << face_family(face) << " is installed";
    for (int px : {13, 24, 41}) {
      TTF_Font* font = TTF_OpenFont(path.c_str(), px);
      ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
      for (const Case& c : cases) {
        SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, c.text, {255, 255, 255, 255}, c.wrap_px);
        ASSERT_NE(drawn, nullptr) << c.text;
        const TextExtent measured = measure_wrapped(font, c.text, c.wrap_px);
        EXPECT_EQ(measured.w, drawn->w) << "'" << c.text << "' at " << px << " px, wrapped at " << c.wrap_px;
        EXPECT_EQ(measured.h, drawn->h) << "'" << c.text << "' at " << px << " px, wrapped at " << c.wrap_px;
        SDL_FreeSurface(drawn);
      }
      TTF_CloseFont(font);
    }
  }
}

TEST(TextMeasure, NothingToMeasureMeasuresNothing) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont(face_file(Face::Body).c_str(), 20);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(measure_wrapped(font, "", 100).lines, 0);
  // The text is not empty and the font is valid here, so the zero can only come from the width.
  EXPECT_EQ(measure_wrapped(font, "text", 0).lines, 0) << "a line needs a width";
  EXPECT_EQ(measure_wrapped(nullptr, "text", 100).lines, 0);
  TTF_CloseFont(font);
}

}  // namespace
}  // namespace velora::platform
