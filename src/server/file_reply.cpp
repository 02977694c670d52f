/*
 * Turns a file's metadata and the request's conditions into one reply, for bytes held in memory
 * and for an open descriptor alike. Both entry points let judge() decide first, then build a body
 * that suits their source: the prepared response or a view into the cached bytes, or a descriptor
 * handed to libmicrohttpd. prepare_whole_reply has to run on a cache entry before reply_from_cache
 * can hand out its `whole`. Replies get their validators from add_validators, so a 304, a 206 and
 * a 200 of one file carry the same ETag and Last-Modified.
 */
#include "server/file_reply.hpp"

#include <microhttpd.h>
#include <unistd.h>

#include "platform/util/http_date.hpp"
#include "server/byte_ranges.hpp"
#include "server/piece_body.hpp"

namespace velora::platform {
namespace {
// What the conditions ask of this version of the file.
enum class Outcome { NotModified, Whole, Ranges, Unsatisfiable };

// If-None-Match, when sent, outranks the date: a tag that doesn't match leaves If-Modified-Since
// unread. `plan` is assigned only once a Range header gets past If-Range, so its ranges are for
// use after Outcome::Ranges alone.
Outcome judge(const FileMeta& meta, const FileConditions& c, RangePlan& plan) {
  if (!c.if_none_match.empty()) {
    if (etag_matches(c.if_none_match, meta.etag)) return Outcome::NotModified;
  } else if (!c.if_modified_since.empty()) {
    const auto since = parse_http_date(c.if_modified_since);
    // HTTP dates carry whole seconds, so the fraction is cut off first: a file changed at 100.7 s
    // counts as 100 and still matches a date of 100. A date that can't be parsed is ignored.
    if (since && meta.stamp.mtime_ns / 1'000'000'000 <= *since) return Outcome::NotModified;
  }
  if (c.range.empty()) return Outcome::Whole;
  // A Range under an If-Range that names another version asks for the whole file.
  if (!c.if_range.empty() && c.if_range != meta.etag && c.if_range != meta.last_modified) return Outcome::Whole;
  plan = plan_ranges(c.range, meta.size);
  switch (plan.verdict) {
    case RangePlan::Verdict::Whole:
      return Outcome::Whole;
    case RangePlan::Verdict::Partial:
      return Outcome::Ranges;
    case RangePlan::Verdict::Unsatisfiable:
      return Outcome::Unsatisfiable;
  }
  return Outcome::Whole;
}

MHD_Response* empty_response() { return MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT); }

FileReply bodiless(unsigned status, const FileMeta& meta) {
  MHD_Response* r = empty_response();
  add_validators(r, meta);
  if (status == MHD_HTTP_RANGE_NOT_SATISFIABLE) {
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_RANGE, ("bytes */" + std::to_string(meta.size)).c_str());
  }
  return {status, r, false, 0};
}

// A failed read can only break off the reply, since the status and the promised length have been
// sent by then.
ssize_t read_pieces(void* cls, uint64_t pos, char* buf, size_t max) {
  const int64_t n = static_cast<PieceBody*>(cls)->read(pos, buf, max);
  if (n < 0) return MHD_CONTENT_READER_END_WITH_ERROR;
  if (n == 0) return MHD_CONTENT_READER_END_OF_STREAM;
  return static_cast<ssize_t>(n);
}

void free_pieces(void* cls) { delete static_cast<PieceBody*>(cls); }

void release_bytes(void* cls) { delete static_cast<std::shared_ptr<const std::string>*>(cls); }

// A reply body that points into `bytes` and keeps them alive until the
// library is done with it, even after the cache has dropped them.
MHD_Response* response_over(std::shared_ptr<const std::string> bytes, uint64_t offset, uint64_t length) {
  // The free callback gets a single pointer, so the reference sits in a heap shared_ptr that
  // release_bytes deletes. The data is reached through `*keep` because `bytes` is empty after the
  // move.
  auto* keep = new std::shared_ptr<const std::string>(std::move(bytes));
  return MHD_create_response_from_buffer_with_free_callback_cls(length, const_cast<char*>((*keep)->data() + offset),
                                                                &release_bytes, keep);
}

// Several ranges, each with its own part head, read piece by piece.
FileReply multipart(std::unique_ptr<PieceBody> body, const FileMeta& meta, const RangePlan& plan,
                    std::string_view boundary) {
  for (const ByteRange& range : plan.ranges) {
    body->add_text(multipart_part_head(boundary, meta.type, range, meta.size));
    body->add_span(range.first, range.length());
  }
  body->add_text(multipart_end(boundary));
  // The size becomes the reply's length, so it is read after the last piece is added and before
  // release() empties `body`. From then on the response owns the pieces and frees them through
  // free_pieces.
  const uint64_t size = body->size();
  MHD_Response* r = MHD_create_response_from_callback(size, 64 * 1024, &read_pieces, body.release(), &free_pieces);
  add_validators(r, meta);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE,
                          ("multipart/byteranges; boundary=" + std::string(boundary)).c_str());
  return {MHD_HTTP_PARTIAL_CONTENT, r, false, size};
}

// Adds headers only: the body in `r` must already hold just the bytes of `range`.
FileReply single_range(MHD_Response* r, const FileMeta& meta, const ByteRange& range) {
  add_validators(r, meta);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, meta.type.c_str());
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_RANGE, content_range(range, meta.size).c_str());
  return {MHD_HTTP_PARTIAL_CONTENT, r, false, range.length()};
}
}  // namespace

void add_validators(MHD_Response* response, const FileMeta& meta) {
  MHD_add_response_header(response, MHD_HTTP_HEADER_ETAG, meta.etag.c_str());
  MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, meta.last_modified.c_str());
  MHD_add_response_header(response, MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes");
}

void prepare_whole_reply(CachedFile& entry) {
  // The headers go on here, once, because the same response is later queued for many requests.
  entry.whole = response_over(entry.bytes, 0, entry.bytes->size());
  add_validators(entry.whole, entry.meta);
  MHD_add_response_header(entry.whole, MHD_HTTP_HEADER_CONTENT_TYPE, entry.meta.type.c_str());
}

FileReply reply_from_cache(const std::shared_ptr<const CachedFile>& entry, const FileConditions& conditions,
                           std::string_view boundary) {
  const FileMeta& meta = entry->meta;
  RangePlan plan;
  switch (judge(meta, conditions, plan)) {
    case Outcome::NotModified:
      return bodiless(MHD_HTTP_NOT_MODIFIED, meta);
    case Outcome::Unsatisfiable:
      return bodiless(MHD_HTTP_RANGE_NOT_SATISFIABLE, meta);
    case Outcome::Whole:
      return {MHD_HTTP_OK, entry->whole, true, meta.size};
    case Outcome::Ranges:
      break;
  }
  // The pieces share ownership of the bytes, so the cache may drop the entry while the reply is
  // still being sent.
  if (plan.ranges.size() > 1) return multipart(std::make_unique<PieceBody>(entry->bytes), meta, plan, boundary);
  // Relies on plan_ranges giving at least one range with a Partial verdict.
  const ByteRange& range = plan.ranges.front();
  return single_range(response_over(entry->bytes, range.first, range.length()), meta, range);
}

FileReply reply_from_file(int fd, const FileMeta& meta, const FileConditions& conditions, std::string_view boundary) {
  RangePlan plan;
  const Outcome outcome = judge(meta, conditions, plan);
  // These replies have no body to take over the descriptor, so it is closed here; on the other
  // paths the body takes it.
  if (outcome == Outcome::NotModified || outcome == Outcome::Unsatisfiable) {
    ::close(fd);
    return bodiless(outcome == Outcome::NotModified ? MHD_HTTP_NOT_MODIFIED : MHD_HTTP_RANGE_NOT_SATISFIABLE, meta);
  }
  if (outcome == Outcome::Whole) {
    MHD_Response* r = MHD_create_response_from_fd64(meta.size, fd);
    add_validators(r, meta);
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, meta.type.c_str());
    return {MHD_HTTP_OK, r, false, meta.size};
  }
  if (plan.ranges.size() > 1) return multipart(std::make_unique<PieceBody>(fd), meta, plan, boundary);
  const ByteRange& range = plan.ranges.front();
  return single_range(MHD_create_response_from_fd_at_offset64(range.length(), fd, range.first), meta, range);
}

}  // namespace velora::platform
