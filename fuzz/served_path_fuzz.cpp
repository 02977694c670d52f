// The served-path check over a real folder with symlinks in it (to a file
// inside, to a folder inside, to a folder outside): a path it accepts names a
// regular file under the root, reached through no symlink.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_target.hpp"
#include "server/served_path.hpp"

namespace {
namespace fs = std::filesystem;

fs::path make_root() {
  const fs::path base = fs::temp_directory_path() / ("velora-served-path-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(base);
  const fs::path root = base / "served";
  fs::create_directories(root / "photos" / "deep");
  fs::create_directories(base / "secret");
  std::ofstream(root / "feed.xml") << "<rss/>";
  std::ofstream(root / "photos" / "pz1.jpg") << "jpeg";
  std::ofstream(root / "photos" / "deep" / "a b.txt") << "text";
  std::ofstream(base / "secret" / "key") << "never served";
  fs::create_symlink(root / "feed.xml", root / "feed-link.xml");
  fs::create_symlink(root / "photos", root / "photos-link");
  fs::create_symlink(base / "secret", root / "photos" / "out");
  fs::create_symlink("../../secret/key", root / "photos" / "key.jpg");
  return root;
}

// Every step from the root down is a real folder or, at the end, a real file.
bool reached_without_symlinks(const fs::path& root, const fs::path& file) {
  const fs::path relative = file.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return false;
  fs::path at = root;
  for (const fs::path& step : relative) {
    if (step == "." || step == "..") return false;
    at /= step;
    if (fs::is_symlink(fs::symlink_status(at))) return false;
  }
  return fs::is_regular_file(fs::symlink_status(file));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = make_root();
  const std::string_view text = as_text(data, size);
  for (const bool encoded : {true, false}) {
    auto served = encoded ? velora::platform::resolve_served_path(root, text)
                          : velora::platform::resolve_served_name(root, text);
    if (served && !reached_without_symlinks(root, served->file)) __builtin_trap();
  }
  return 0;
}
