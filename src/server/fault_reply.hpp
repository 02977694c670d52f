// The reply of a body fault (Fault::SlowBody, CutConnection, WrongLength):
// the whole file, sent slowly, cut halfway, or shorter than announced. A slow
// reply pauses its own connection between pieces, never the server's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "server/connection_guard.hpp"
#include "server/fault.hpp"
#include "server/file_cache.hpp"
#include "server/piece_body.hpp"

struct MHD_Connection;
struct MHD_Response;

namespace velora::platform {

struct FaultReply {
  MHD_Response* response = nullptr;
  uint64_t body_bytes = 0;  // what is sent before the fault ends it
};

// `body` holds the file's bytes (its spans are added here); the guard
// resumes a paused slow reply.
FaultReply fault_reply(std::unique_ptr<PieceBody> body, const FileMeta& meta, const Fault& fault,
                       MHD_Connection* connection, ConnectionGuard& guard);

}  // namespace velora::platform
