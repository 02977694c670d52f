/*
 * Lays text and spans end to end as one body and reads it back from any position. Each piece
 * records where it starts; appending at the current size and dropping empty pieces keeps those
 * offsets strictly rising, which the binary search in read relies on. One read never crosses a
 * piece boundary, so it may return less than asked before the end, and callers go on from the new
 * position.
 */
#include "server/piece_body.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace velora::platform {

PieceBody::~PieceBody() {
  if (fd_ >= 0) ::close(fd_);
}

void PieceBody::add_text(std::string text) {
  if (text.empty()) return;
  const uint64_t length = text.size();
  pieces_.push_back({size_, std::move(text), 0, length});
  size_ += length;
}

void PieceBody::add_span(uint64_t first, uint64_t length) {
  if (length == 0) return;
  pieces_.push_back({size_, {}, first, length});
  size_ += length;
}

int64_t PieceBody::read(uint64_t pos, char* out, size_t max) const {
  if (pos >= size_ || max == 0) return 0;
  // Finds the first piece starting after pos; the one before it holds pos. With pieces at 0 and
  // 10, pos 9 gives the first and pos 10 the second. The first piece starts at 0, so there is
  // always one before.
  auto it = std::upper_bound(pieces_.begin(), pieces_.end(), pos,
                             [](uint64_t p, const Piece& piece) { return p < piece.at; });
  const Piece& piece = *std::prev(it);
  const uint64_t into = pos - piece.at;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(max, piece.length - into));
  if (!piece.text.empty()) {
    std::memcpy(out, piece.text.data() + into, n);
    return static_cast<int64_t>(n);
  }
  if (bytes_) {
    if (piece.first + into + n > bytes_->size()) return -1;
    std::memcpy(out, bytes_->data() + piece.first + into, n);
    return static_cast<int64_t>(n);
  }
  const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(piece.first + into));
  // Zero bytes here means the file ended before its span did, so it is an error and not the end of
  // the body.
  return got > 0 ? got : -1;
}

}  // namespace velora::platform
