#include "server/fault_reply.hpp"

#include <microhttpd.h>

#include <algorithm>
#include <chrono>

namespace velora::platform {
namespace {
using Clock = std::chrono::steady_clock;

constexpr auto kSlowBodyTick = std::chrono::milliseconds(100);

struct FaultBody {
  ConnectionGuard* guard = nullptr;
  MHD_Connection* connection = nullptr;
  std::unique_ptr<PieceBody> body;
  uint64_t send_limit = 0;
  size_t tick_bytes = 0;  // 0: not slowed
  Clock::time_point next_tick{};
};

ssize_t read_fault_body(void* cls, uint64_t pos, char* buf, size_t max) {
  auto& f = *static_cast<FaultBody*>(cls);
  if (pos >= f.send_limit) return MHD_CONTENT_READER_END_WITH_ERROR;  // the cut, or the short body
  size_t n = static_cast<size_t>(std::min<uint64_t>(max, f.send_limit - pos));
  if (f.tick_bytes > 0) {
    const auto now = Clock::now();
    if (now < f.next_tick) {
      MHD_Connection* c = f.connection;
      MHD_suspend_connection(c);
      if (!f.guard->later(f.next_tick, [c] { MHD_resume_connection(c); })) {
        MHD_resume_connection(c);  // the server is stopping
        return MHD_CONTENT_READER_END_WITH_ERROR;
      }
      return 0;
    }
    n = std::min(n, f.tick_bytes);
    f.next_tick = now + kSlowBodyTick;
  }
  const int64_t got = f.body->read(pos, buf, n);
  return got > 0 ? static_cast<ssize_t>(got) : MHD_CONTENT_READER_END_WITH_ERROR;
}

void free_fault_body(void* cls) { delete static_cast<FaultBody*>(cls); }
}  // namespace

FaultReply fault_reply(std::unique_ptr<PieceBody> body, const FileMeta& meta, const Fault& fault,
                       MHD_Connection* connection, ConnectionGuard& guard) {
  body->add_span(0, meta.size);
  auto* f = new FaultBody{&guard, connection, std::move(body), meta.size};
  uint64_t announced = meta.size;
  if (fault.kind == Fault::Kind::WrongLength) announced += 1000;
  if (fault.kind == Fault::Kind::CutConnection) f->send_limit = meta.size / 2;
  if (fault.kind == Fault::Kind::SlowBody)
    f->tick_bytes = static_cast<size_t>(std::max(1, fault.bytes_per_second / 10));
  const uint64_t sent = f->send_limit;
  MHD_Response* r = MHD_create_response_from_callback(announced, 64 * 1024, &read_fault_body, f, &free_fault_body);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, meta.type.c_str());
  return {r, sent};
}

}  // namespace velora::platform
