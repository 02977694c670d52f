/*
 * Feeds user-dirs text straight to the parser, with the home folder passed in, so neither the real
 * home nor a file on disk matters.
 */
#include "platform/services/data_folder.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(DataFolder, ReadsThePicturesFolderFromUserDirs) {
  const std::filesystem::path home = "/home/fan";
  struct Case {
    const char* text;
    std::filesystem::path expected;
  };
  // Leading spaces and a missing final newline are accepted. A longer key that merely starts with
  // the wanted one, a relative path and an unclosed quote each give an empty path.
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"# written by xdg-user-dirs-update\n  XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", home},
      {"XDG_PICTURES_DIR=\"$HOME/My Pictures\"", home / "My Pictures"},
      {"XDG_PICTURES_DIRX=\"$HOME/Other\"\n", {}},
      {"XDG_PICTURES_DIR=\"relative/folder\"\n", {}},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_user_dir(c.text, "XDG_PICTURES_DIR", home), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace velora::platform
