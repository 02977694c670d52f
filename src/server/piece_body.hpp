// A reply body put together from pieces: framing text and spans of the
// served bytes, which are in memory or in an open file. Multipart range
// replies and the fault replies read through it, so a streamed file is read
// only as the socket takes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velora::platform {

class PieceBody {
 public:
  explicit PieceBody(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  explicit PieceBody(int fd) : fd_(fd) {}  // the body owns and closes the descriptor
  ~PieceBody();
  PieceBody(const PieceBody&) = delete;
  PieceBody& operator=(const PieceBody&) = delete;

  void add_text(std::string text);
  void add_span(uint64_t first, uint64_t length);
  uint64_t size() const { return size_; }

  // Copies up to `max` bytes from `pos` into `out`: the count, 0 at the end,
  // -1 when the file cannot be read.
  int64_t read(uint64_t pos, char* out, size_t max) const;

 private:
  struct Piece {
    uint64_t at = 0;  // offset of the piece in the body
    std::string text;
    uint64_t first = 0;  // a span when text is empty
    uint64_t length = 0;
  };
  std::shared_ptr<const std::string> bytes_;
  int fd_ = -1;
  std::vector<Piece> pieces_;
  uint64_t size_ = 0;
};

}  // namespace velora::platform
