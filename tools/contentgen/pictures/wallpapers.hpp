// The 88 reward wallpapers, served as served/rewards/r0.jpg ... r87.jpg
// (1080x1920 JPEG). Eight compositions (spotlight, trio, lettering,
// polaroids, night sky, bubbles, stage, heart) take turns, each with its own
// colours, members and song title, so no two wallpapers look alike.
#pragma once

#include <memory>
#include <vector>

#include "output.hpp"
#include "pictures/canvas.hpp"
#include "pictures/person/look.hpp"
#include "thread_pool.hpp"

namespace contentgen {

inline constexpr int kWallpaperCount = 88;
inline constexpr int kWallpaperWidth = 1080, kWallpaperHeight = 1920;

std::unique_ptr<Canvas> render_wallpaper(int index, const std::vector<person::Look>& looks, uint64_t seed);

void submit_wallpapers(const OutputTree& out, const std::vector<person::Look>& looks, uint64_t seed, ThreadPool& pool,
                       Failures& failures);

}  // namespace contentgen
