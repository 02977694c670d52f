#include "platform/render/font_faces.hpp"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

// The Debian package that installed `file`, as dpkg knows it; empty if none.
std::string owning_package(const std::string& file) {
  const std::string command = "dpkg-query -S '" + file + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::array<char, 512> line{};
  std::string out;
  if (fgets(line.data(), line.size(), pipe)) out = line.data();
  pclose(pipe);
  return out.substr(0, out.find(':'));
}

// Each face is read from the file its Debian package installed, found
// through fontconfig: a face copied into the tree, or found by a path that
// happens to exist on one machine, would fail here.
TEST(FontFaces, EachFaceComesFromItsInstalledPackage) {
  struct Case {
    Face face;
    const char* package;
  };
  const Case cases[] = {
      {Face::Display, "fonts-league-spartan"},
      {Face::Body, "fonts-quicksand"},
      {Face::Symbol, "fonts-dejavu-core"},
  };
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
  for (const Case& c : cases) {
    const std::string file = face_file(c.face);
    ASSERT_FALSE(file.empty()) << face_family(c.face) << ": fontconfig finds it";
    EXPECT_EQ(owning_package(file), c.package) << face_family(c.face) << " read from " << file;
    EXPECT_FALSE(file.starts_with(VELORA_SOURCE_DIR)) << file << " lies in the source tree";
    TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
    ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 'g')) << file << " has the letters";
    TTF_CloseFont(font);
  }
}

// Fonts come from packages only: the source tree holds no font file.
TEST(FontFaces, NoFontIsCommitted) {
  const fs::path root = VELORA_SOURCE_DIR;
  for (const char* dir : {"src", "tools", "tests", "desktop", "docs", "scripts", "cmake"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      std::string ext = entry.path().extension().string();
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(ext != ".ttf" && ext != ".otf" && ext != ".woff" && ext != ".woff2" && ext != ".pfb")
          << entry.path() << " is a font in the tree";
    }
  }
}

}  // namespace
}  // namespace velora::platform
