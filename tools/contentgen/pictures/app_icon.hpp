// The program's desktop icon, made from the logo art: the logo's lettering of
// the group's initial on the glossy game-icon tile. Written outside the
// packaged tree, for the desktop's icon theme:
//   DIR/48x48/velora.png, DIR/128x128/velora.png, DIR/256x256/velora.png
//   DIR/scalable/velora.svg
#pragma once

#include <filesystem>

#include "output.hpp"
#include "thread_pool.hpp"

namespace contentgen {

void submit_app_icons(const std::filesystem::path& dir, ThreadPool& pool, Failures& failures);

}  // namespace contentgen
