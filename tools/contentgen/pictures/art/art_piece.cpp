/*
 * Gives each piece its own pool task, which owns the piece but only refers to the output tree and
 * failure list, so both must outlive it.
 */
#include "pictures/art/art_piece.hpp"

#include <memory>

namespace contentgen {

void submit_art(const OutputTree& out, std::vector<ArtPiece> pieces, ThreadPool& pool, Failures& failures) {
  for (auto& piece : pieces) {
    pool.submit([&out, &failures, piece = std::move(piece)] {
      Canvas canvas(piece.width, piece.height);
      piece.draw(canvas.cr(), piece.width, piece.height);
      failures.record(canvas.save_png(out.packaged / piece.path));
    });
  }
}

}  // namespace contentgen
