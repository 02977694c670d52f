/*
 * Saves and shares pictures through the Gallery and Share systems of a harness, then looks at the
 * files, the clipboard and the recorded launches they leave. The file work may go on after the
 * call returns, so the tests call wait_idle before they look at its results. The Gallery tests
 * point the environment at temporary folders before asking where pictures go.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/services/gallery.hpp"
#include "platform/services/services.hpp"
#include "platform/services/share.hpp"
#include "support/harness.hpp"
#include "support/images.hpp"
#include "support/leftovers.hpp"
#include "support/scoped_env.hpp"

namespace velora::platform {
namespace {

RuntimeImage solid_picture(int w, int h) { return RuntimeImage::adopt(testing::solid_pixels(w, h, 30, 160, 220)); }

using testing_support::ScopedEnv;

// The process id keeps test programs running side by side apart, and within one program the tag
// must differ. The folder is removed and not created, which the refusal test relies on.
std::filesystem::path temp_folder(const char* tag) {
  auto p = std::filesystem::temp_directory_path() / (std::string("velora-") + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(p);
  return p;
}

TEST(Gallery, SavesADecodableJpegIntoTheAlbumFolder) {
  const auto pictures = temp_folder("pictures");
  ScopedEnv env("XDG_PICTURES_DIR", pictures.string());
  Harness h;
  RuntimeImage photo = solid_picture(40, 30);
  auto& gallery = h.engine().system<Gallery>();
  gallery.save(photo, "Velora Wallpaper", "202406150.jpg");
  // Letting the picture go before wait_idle matters: the save may still be under way at this
  // point.
  photo.reset();  // the gallery copied the pixels
  gallery.wait_idle();
  const auto file = pictures / "Velora Wallpaper" / "202406150.jpg";
  // Only the size is compared, since JPEG does not keep colours exactly.
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr) << "a JPEG that decodes: " << IMG_GetError();
  EXPECT_EQ(back->w, 40);
  EXPECT_EQ(back->h, 30);
  SDL_FreeSurface(back);
  EXPECT_FALSE(testing_support::has_temporaries(file)) << "no temporary file stays";
  std::filesystem::remove_all(pictures);
}

TEST(Gallery, FallsBackToPicturesInTheHomeFolder) {
  const auto home = temp_folder("home");
  ScopedEnv no_xdg("XDG_PICTURES_DIR", "");
  ScopedEnv no_config("XDG_CONFIG_HOME", "");  // and so no user-dirs.dirs under the fresh home
  ScopedEnv env("HOME", home.string());
  // The home folder does not exist at this point, so the path must be worked out without it.
  EXPECT_EQ(pictures_folder(), home / "Pictures");
}

TEST(Gallery, RefusesNamesThatAreNotPlainFileNames) {
  for (const char* bad : {"", ".", "..", "../x.jpg", "a/b.jpg"}) EXPECT_FALSE(is_plain_file_name(bad)) << bad;
  EXPECT_TRUE(is_plain_file_name("202503012.jpg"));
  const auto pictures = temp_folder("pictures-bad");
  ScopedEnv env("XDG_PICTURES_DIR", pictures.string());
  Harness h;
  RuntimeImage photo = solid_picture(4, 4);
  h.engine().system<Gallery>().save(photo, "Velora Wallpaper", "../escape.jpg");
  h.engine().system<Gallery>().save(RuntimeImage{}, "Velora Wallpaper", "empty.jpg");
  h.engine().system<Gallery>().wait_idle();
  // The folder was absent before the two saves, so its absence now shows that neither the escaping
  // name nor the empty picture got as far as creating the album.
  EXPECT_FALSE(std::filesystem::exists(pictures)) << "nothing was written anywhere";
}

TEST(Share, OpensThePictureWithTheDesktopAndCopiesTheMessage) {
  Harness h;
  auto& share = h.engine().system<Share>();
  RuntimeImage photo = solid_picture(16, 16);
  share.share_image(photo, "202503012.jpg", "From Lumivan with love", "");
  // Read before wait_idle, so the message has to be copied within the call and not after the file
  // is written.
  EXPECT_EQ(h.services().clipboard(), "From Lumivan with love") << "the message is on the clipboard at once";
  share.wait_idle();
  const auto file = h.services().data_dir() / "Shared" / "202503012.jpg";
  auto* recorder = dynamic_cast<RecordingLauncher*>(&share.launcher());
  ASSERT_NE(recorder, nullptr) << "headless runs start nothing";
  const auto launched = recorder->launched();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", file.string()}))
      << "an argument vector: the name is never seen by a shell";
  SDL_Surface* back = IMG_Load(file.c_str());
  EXPECT_NE(back, nullptr) << "the shared file is a picture";
  SDL_FreeSurface(back);
}

TEST(Share, WithoutAPictureOnlyTheMessageIsCopied) {
  Harness h;
  auto& share = h.engine().system<Share>();
  share.share_image(RuntimeImage{}, "x.jpg", "From Lumivan with love", "");
  share.wait_idle();
  EXPECT_EQ(h.services().clipboard(), "From Lumivan with love");
  // The cast to a reference throws std::bad_cast for another kind of launcher, which fails the
  // test, so no null check is needed.
  EXPECT_TRUE(dynamic_cast<RecordingLauncher&>(share.launcher()).launched().empty());
}

}  // namespace
}  // namespace velora::platform
