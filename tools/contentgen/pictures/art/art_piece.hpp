// A piece of game art: a PNG of fixed size drawn by a function, at a path of
// the packaged tree. The art modules list their pieces; one pool task each
// draws and writes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output.hpp"
#include "pictures/canvas.hpp"
#include "thread_pool.hpp"

namespace contentgen {

struct ArtPiece {
  std::string path;  // under the packaged tree, with extension: "UI/star_filled.png"
  int width, height;
  std::function<void(cairo_t*, double width, double height)> draw;
};

void submit_art(const OutputTree& out, std::vector<ArtPiece> pieces, ThreadPool& pool, Failures& failures);

}  // namespace contentgen
