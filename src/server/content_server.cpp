/*
 * Serves a folder over HTTP with libmicrohttpd, along with mounted JSON APIs, a storage API and
 * faults injected by a filter. The library drives it through callbacks: on_connection registers
 * each socket with the guard, on_request collects a request in an Exchange and passes it to
 * answer, and on_completed frees that Exchange. Most replies leave through queue, which records
 * the status and size that on_completed later logs and adds up. Library threads share one Impl, so
 * its counters are atomic, while an Exchange belongs to a single request.
 */
#include "server/content_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>

#include <cstring>
#include <random>

#include "platform/util/http_date.hpp"
#include "platform/util/server_token.hpp"
#include "platform/util/url.hpp"
#include "server/connection_guard.hpp"
#include "server/fault_reply.hpp"
#include "server/file_cache.hpp"
#include "server/file_reply.hpp"
#include "server/piece_body.hpp"
#include "server/served_path.hpp"
#include "server/storage_api.hpp"

namespace velora::platform {
namespace {
using Clock = std::chrono::steady_clock;

constexpr size_t kCacheCapacity = 64 << 20;
// Room in the library's own connection table beyond our limit, for the
// refused connections that are being answered and closed, and for those shut
// down to make way for a newcomer until the library has closed them.
constexpr int kRefusedHeadroom = 64;
// Sent as raw bytes by on_connection, outside the library, so the Content-Length must be kept by
// hand: "too many connections" and its newline make 21.
constexpr char kRefusal[] =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 21\r\nRetry-After: 1\r\n\r\ntoo many connections\n";

// One request on its way through the server.
struct Exchange {
  // Allocated by the first on_request call of a request and deleted in on_completed. A status of 0
  // means that no reply has been queued yet; on_request relies on this to tell an early refusal
  // from a request still being read.
  Clock::time_point started = Clock::now();
  ConnectionGuard::Connection* connection = nullptr;
  std::string method;
  std::string target;  // the raw path, escapes kept: "%2F" must stay distinguishable from "/"
  std::string path;    // decoded, for faults and mounted APIs
  const ApiRoute* route = nullptr;
  std::string body;
  unsigned status = 0;
  uint64_t bytes = 0;
};

// The bytes are copied because callers pass local strings that are gone before the library sends
// them. The caller owns the returned reference and normally gives it up through `queue`.
MHD_Response* text_response(std::string_view body, std::string_view type) {
  MHD_Response* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, std::string(type).c_str());
  return r;
}

// Query values arrive with their escapes (see keep_escapes); a '+' is a space.
std::string decode_query(std::string_view text) {
  std::string plus(text);
  // Pluses are turned before the escapes are decoded, so that an escaped plus survives: "a%2Bb+c"
  // becomes "a+b c". When decoding yields no value, the text is used with just its pluses turned.
  std::replace(plus.begin(), plus.end(), '+', ' ');
  return percent_decode(plus).value_or(plus);
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 would be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// An absent header and an empty one both come back as "", so a caller that must tell them apart
// has to ask the library itself.
std::string header(MHD_Connection* c, const char* name) {
  const char* value = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
  return value ? value : "";
}

// Why a request head must be refused before it is read further, or null.
// Two different lengths could frame the body one way here and another in a
// proxy in front (request smuggling); HTTP/1.1 requires Host; and a body on
// a file's GET or HEAD has no meaning here, so it is refused rather than
// left unread on the connection.
const char* ambiguous_head(MHD_Connection* c, const char* version, bool api) {
  struct Lengths {
    int count = 0;
    bool differ = false;
    std::string first;
  } lengths;
  // The library's plain lookup gives a single value, so repeated lengths are found by walking all
  // the headers. They are compared as text: "5" twice passes, while "5" and "05" count as
  // different.
  MHD_get_connection_values(
      c, MHD_HEADER_KIND,
      [](void* closure, MHD_ValueKind, const char* name, const char* value) -> MHD_Result {
        auto& l = *static_cast<Lengths*>(closure);
        if (strcasecmp(name, MHD_HTTP_HEADER_CONTENT_LENGTH) != 0) return MHD_YES;
        if (l.count++ == 0) l.first = value ? value : "";
        else if (l.first != (value ? value : "")) l.differ = true;
        return MHD_YES;
      },
      &lengths);
  if (lengths.differ) return "conflicting Content-Length headers";
  if (version && std::strcmp(version, MHD_HTTP_VERSION_1_1) == 0 &&
      !MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST)) {
    return "an HTTP/1.1 request needs a Host header";
  }
  const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  // Transfer-Encoding counts as a body by its mere presence, since a chunked request announces no
  // size. "Content-Length: 0" does not count, so a file request that carries it is still served.
  const bool body = (length && std::strtoull(length, nullptr, 10) > 0) ||
                    MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
  if (!api && body) return "a request for a file carries no body";
  return nullptr;
}

// Gives "" when the library has no address or the family is neither IPv4 nor IPv6; the guard then
// counts such peers together under that one empty address.
std::string peer_address(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "";
  char text[INET6_ADDRSTRLEN] = "";
  const sockaddr* a = info->client_addr;
  if (a->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  } else if (a->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  }
  return text;
}

bool is_body_method(std::string_view m) { return m == "POST" || m == "PUT"; }
// HEAD is not listed, so a mounted API answers it with 405, although files accept it.
bool is_api_method(std::string_view m) { return m == "GET" || m == "DELETE" || is_body_method(m); }

std::string random_boundary() {
  std::random_device seed;
  std::mt19937_64 gen(seed());
  // Two 64-bit values padded to 16 hex digits each make 32 characters, plus the terminating zero.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                static_cast<unsigned long long>(gen()));
  return text;
}

bool read_fd(int fd, uint64_t size, std::string& out) {
  out.resize(size);
  uint64_t done = 0;
  // pread may return fewer bytes than asked, so it is repeated from where it stopped. A result of
  // 0 before `size` means the file has shrunk since it was measured, and the read fails rather
  // than leaving zeros at the end.
  while (done < size) {
    const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

std::string hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(v));
  return text;
}
}  // namespace

// The members' order matters: `def` is declared before `guard`, which is built from def.limits.
// The destructor body stops the daemon while all members still exist, because closing the
// remaining connections calls back into the guard.
struct ContentServer::Impl {
  ContentServer& self;
  ContentServerDef def;
  const std::string boundary = random_boundary();
  // Texts are served with the base expanded: their tags carry the base too,
  // so a copy made from a server on another port is never taken as current.
  std::string expanded_tag;
  ConnectionGuard guard;
  FileCache cache{kCacheCapacity};
  MHD_Daemon* daemon = nullptr;
  std::atomic<uint64_t> bytes_sent{0};
  std::atomic<uint64_t> cache_hits{0};

  // Held from the start: a server destroyed during static destruction (a
  // function-local static in a benchmark) still has its logger after spdlog's
  // registry has let go of it.
  std::shared_ptr<spdlog::logger> log = spdlog::default_logger();

  Impl(ContentServer& s, ContentServerDef d) : self(s), def(std::move(d)), guard(def.limits) {}
  ~Impl() {
    // Paused replies must be resumed before the daemon stops, since the library does not allow
    // stopping with suspended connections. New tasks are refused from here on, so none can be
    // paused behind this call.
    guard.run_pending_now();
    if (daemon) MHD_stop_daemon(daemon);
    if (daemon) {
      // Read after the stop, when no callback runs any more and the totals are final. This uses
      // base_ and requests_ of the ContentServer, so both must outlive impl_. A server whose
      // daemon did not start logs nothing.
      const std::string warning = def.stats_warning ? def.stats_warning() : std::string();
      log->info(
          "content server {}: {} requests, {} body bytes, {} from memory, {} connections refused, {} dropped "
          "at their request deadline, {} made way for a newcomer{}",
          self.base_, self.requests_.load(), bytes_sent.load(), cache_hits.load(), guard.refused(), guard.dropped(),
          guard.evicted(), warning.empty() ? "" : "; warning: " + warning);
    }
  }

  const ApiRoute* route_of(std::string_view path) const {
    for (const ApiRoute& route : def.apis) {
      // The prefix must end at a segment border: "/leaderboards/v1" takes
      // "/leaderboards/v1/boards" but not "/leaderboards/v10". When several prefixes fit, the
      // first in def.apis wins, so a longer one must be listed before a shorter one that covers
      // it.
      if (path.starts_with(route.prefix) && (path.size() == route.prefix.size() || path[route.prefix.size()] == '/')) {
        return &route;
      }
    }
    return nullptr;
  }

  MHD_Result queue(MHD_Connection* c, Exchange& ex, unsigned status, MHD_Response* r, uint64_t bytes,
                   bool shared = false) {
    // Set even if queuing fails, so the request counts as answered from here on. A HEAD reply is
    // counted as 0 bytes because the library sends only its headers.
    ex.status = status;
    ex.bytes = ex.method == "HEAD" ? 0 : bytes;
    const MHD_Result queued = MHD_queue_response(c, status, r);
    // The library takes its own reference when a response is queued, so ours is dropped at once. A
    // shared response is kept, since it will be queued again for other requests.
    if (!shared) MHD_destroy_response(r);
    return queued;
  }

  MHD_Result error(MHD_Connection* c, Exchange& ex, unsigned status, std::string_view why) {
    const std::string body = std::string(why) + "\n";
    return queue(c, ex, status, text_response(body, "text/plain; charset=utf-8"), body.size());
  }

  MHD_Result json(MHD_Connection* c, Exchange& ex, unsigned status, const std::string& body) {
    return queue(c, ex, status, text_response(body, "application/json"), body.size());
  }

  MHD_Result redirect(MHD_Connection* c, Exchange& ex, const std::string& location) {
    MHD_Response* r = text_response("", "text/plain; charset=utf-8");
    MHD_add_response_header(r, MHD_HTTP_HEADER_LOCATION, location.c_str());
    return queue(c, ex, MHD_HTTP_FOUND, r, 0);
  }

  // Everything but the mounted APIs answers only GET and HEAD.
  MHD_Result not_allowed(MHD_Connection* c, Exchange& ex) {
    MHD_Response* r = text_response("method not allowed\n", "text/plain; charset=utf-8");
    MHD_add_response_header(r, MHD_HTTP_HEADER_ALLOW, ex.route ? "GET, POST, PUT, DELETE" : "GET, HEAD");
    // 19 is the length of the body text above, newline included; change both together.
    return queue(c, ex, MHD_HTTP_METHOD_NOT_ALLOWED, r, 19);
  }

  // Filtered: a test's filter is installed (the server's callbacks are
  // chosen once at start, so a server without one never asks).
  template <bool Filtered>
  MHD_Result answer(MHD_Connection* c, Exchange& ex) {
    // Mounted APIs come first, which puts them out of reach of the filter's faults and of the
    // checks on the raw target below.
    if (ex.route) return answer_api(c, ex);
    if (!ex.target.starts_with('/')) return error(c, ex, MHD_HTTP_BAD_REQUEST, "bad request target");
    std::optional<Fault> fault;
    // The filter is dereferenced only in the instantiation that `start` picks when one is set. It
    // sees the decoded path, while the lookups below use the raw target.
    if constexpr (Filtered) fault = def.filter->fault_for(ex.path);
    const bool faulty = fault.has_value();
    if (faulty) {
      switch (fault->kind) {
        case Fault::Kind::Status:
          return error(c, ex, static_cast<unsigned>(fault->status), "injected fault");
        case Fault::Kind::RedirectLoop:
          return redirect(c, ex, ex.target);
        case Fault::Kind::Redirect:
          return redirect(c, ex, fault->location);
        case Fault::Kind::GarbageJson:
          return json(c, ex, MHD_HTTP_OK, "{\"mediaLink\": <<not json");
        default:
          break;  // the body faults apply while sending
      }
    }
    const std::string_view api = def.api_path;
    const std::string_view target = ex.target;
    // The + 3 skips "/b/": with an api_path of "/storage/v1", the target "/storage/v1/b/x/o"
    // leaves "x/o". The view points into ex.target, which lives as long as the Exchange.
    if (target.starts_with(api) && target.substr(api.size()).starts_with("/b/")) {
      return answer_storage_api(c, ex, target.substr(api.size() + 3));
    }
    PathRefusal why = PathRefusal::NotFound;
    // A faulty request goes round the cache, because its fault has to be applied to a body built
    // for it in serve_file. The key is the raw target, so two spellings of one path are cached
    // separately.
    if (!faulty) {
      if (auto hit = cache.find(ex.target)) {
        ++cache_hits;
        return answer_file(c, ex, reply_from_cache(hit, conditions(c), boundary));
      }
    }
    // Dropping the first character is sound because the target was checked above to begin with a
    // slash. `why` separates a path that was not found (404) from one refused for another reason
    // (403).
    auto file = resolve_served_path(def.root, target.substr(1), &why);
    if (!file)
      return error(c, ex, why == PathRefusal::NotFound ? MHD_HTTP_NOT_FOUND : MHD_HTTP_FORBIDDEN, file.error());
    return serve_file(c, ex, file->file, &ex.target, faulty ? &*fault : nullptr);
  }

  // The views point into the library's memory for this connection, so they may be used only while
  // the request is being handled. An absent header gives an empty view.
  static FileConditions conditions(MHD_Connection* c) {
    auto value = [c](const char* name) {
      const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
      return v ? std::string_view(v) : std::string_view();
    };
    return {value(MHD_HTTP_HEADER_RANGE), value(MHD_HTTP_HEADER_IF_RANGE), value(MHD_HTTP_HEADER_IF_NONE_MATCH),
            value(MHD_HTTP_HEADER_IF_MODIFIED_SINCE)};
  }

  MHD_Result answer_file(MHD_Connection* c, Exchange& ex, const FileReply& reply) {
    return queue(c, ex, reply.status, reply.response, reply.body_bytes, reply.shared);
  }

  // A file found under the root: read whole into the cache when small (and
  // always for texts, whose tokens are expanded), else streamed from disk.
  // Kept in the cache under `cache_key` when there is one.
  MHD_Result serve_file(MHD_Connection* c, Exchange& ex, const std::filesystem::path& file,
                        const std::string* cache_key, const Fault* fault) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // The open descriptor is examined, not the path, so size and time belong to the very file that
    // will be read even if the path is replaced meanwhile. Folders and other special files end
    // here with a 500.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      if (fd >= 0) ::close(fd);
      return error(c, ex, MHD_HTTP_INTERNAL_SERVER_ERROR, "cannot read the file");
    }
    FileMeta meta;
    meta.file = file;
    meta.stamp = {static_cast<uint64_t>(st.st_size),
                  static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    meta.size = meta.stamp.size;
    meta.type = content_type_of(file);
    meta.last_modified = http_date(st.st_mtim.tv_sec);
    const bool expand = is_expanded_text(file);
    // Size and modification time in hex: a file of 1234 bytes gets a tag that starts with "4d2-".
    // This uses the size on disk, as the expanded size is not known yet.
    meta.etag = "\"" + hex(meta.stamp.size) + "-" + hex(static_cast<uint64_t>(meta.stamp.mtime_ns)) +
                (expand ? expanded_tag : "") + "\"";
    // Streaming is only for files served as they are, since expanding a text needs all of it in
    // memory. The descriptor stays open on this path because the body is read from it while the
    // reply is sent.
    if (!expand && meta.size > kCachedFileBytes) {
      if (fault) return answer_fault(c, ex, std::make_unique<PieceBody>(fd), meta, *fault);
      return answer_file(c, ex, reply_from_file(fd, meta, conditions(c), boundary));
    }
    std::string bytes;
    const bool read = read_fd(fd, meta.size, bytes);
    ::close(fd);
    if (!read) return error(c, ex, MHD_HTTP_INTERNAL_SERVER_ERROR, "cannot read the file");
    if (expand) bytes = expand_server_token(bytes, self.base_);
    auto entry = std::make_shared<CachedFile>();
    // Expansion can change the length, so `size` now describes the bytes to send, while stamp.size
    // stays the size on disk.
    meta.size = bytes.size();
    entry->meta = std::move(meta);
    entry->bytes = std::make_shared<const std::string>(std::move(bytes));
    // Returns before the put below, so a reply with a fault does not enter the cache.
    if (fault) return answer_fault(c, ex, std::make_unique<PieceBody>(entry->bytes), entry->meta, *fault);
    // The entry must be complete before the put: once it is in the cache, another thread may find
    // and send it. A text whose file exceeds kCachedFileBytes is not kept, so it is read and
    // expanded again for each request.
    prepare_whole_reply(*entry);
    if (cache_key && entry->meta.stamp.size <= kCachedFileBytes) cache.put(*cache_key, entry);
    return answer_file(c, ex, reply_from_cache(entry, conditions(c), boundary));
  }

  MHD_Result answer_fault(MHD_Connection* c, Exchange& ex, std::unique_ptr<PieceBody> body, const FileMeta& meta,
                          const Fault& fault) {
    // The guard goes along so that a slow body can pause and have its resumption run later. The
    // status is 200 for each of these, as the faults that choose their own status were answered
    // earlier.
    const FaultReply reply = fault_reply(std::move(body), meta, fault, c, guard);
    return queue(c, ex, MHD_HTTP_OK, reply.response, reply.body_bytes);
  }

  MHD_Result answer_storage_api(MHD_Connection* c, Exchange& ex, std::string_view rest) {
    const char* alt = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "alt");
    const StorageReply reply = storage_api_reply(def.root, self.base_, rest, alt && decode_query(alt) == "media");
    // A non-empty `media` names a file to send in place of the JSON reply. It is served without a
    // cache key, so it is read anew each time.
    if (!reply.media.empty()) return serve_file(c, ex, reply.media, nullptr, nullptr);
    return queue(c, ex, reply.status, text_response(reply.body, reply.content_type), reply.body.size());
  }

  MHD_Result answer_api(MHD_Connection* c, Exchange& ex) {
    ApiRequest request;
    request.method = ex.method;
    // A request for exactly the prefix gives the handler an empty path, not "/".
    request.path = ex.path.substr(ex.route->prefix.size());
    MHD_get_connection_values(
        c, MHD_GET_ARGUMENT_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char* value) {
          // A repeated parameter keeps the value visited last, and one without a value becomes "".
          // Keys are decoded as well, because the library was told to leave escapes alone.
          static_cast<ApiRequest*>(cls)->query[decode_query(key)] = value ? decode_query(value) : "";
          return MHD_YES;
        },
        &request);
    MHD_get_connection_values(
        c, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char* value) {
          static_cast<ApiRequest*>(cls)->headers[lower(key)] = value ? value : "";
          return MHD_YES;
        },
        &request);
    request.body = std::move(ex.body);
    // The address used for per-client limits starts from the socket's peer; the X-Forwarded-For
    // value is only handed to trusted_proxies, which decides what comes of it.
    request.client_address = def.trusted_proxies.client_of(ex.connection->address, header(c, "X-Forwarded-For"));
    ApiReply reply;
    try {
      reply = ex.route->handler(request);
    } catch (const std::exception& e) {
      // Nothing may unwind into the library's C code.
      spdlog::error("{} {}: {}", ex.method, ex.path, e.what());
      // The exception's text goes to the log alone; the client gets just this general message.
      return error(c, ex, MHD_HTTP_INTERNAL_SERVER_ERROR, "internal error");
    }
    MHD_Response* r = text_response(reply.body, reply.content_type);
    for (const auto& [name, value] : reply.headers) MHD_add_response_header(r, name.c_str(), value.c_str());
    return queue(c, ex, static_cast<unsigned>(reply.status), r, reply.body.size());
  }

  // The library's callbacks: each gets this Impl as its closure.

  template <bool Filtered>
  static MHD_Result on_request(void* cls, MHD_Connection* c, const char* url, const char* method, const char* version,
                               const char* upload, size_t* upload_size, void** request_context) {
    Impl& s = *static_cast<Impl*>(cls);
    auto* ex = static_cast<Exchange*>(*request_context);
    // The library calls this several times per request: first with the head and an empty context,
    // then once for each piece of body, and finally with no data, when the reply is due. The
    // Exchange stored in the context ties these calls together.
    if (!ex) {
      // The request head is in. Queuing a reply in this first call would close
      // the connection after it, so good requests are answered on the next.
      const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
      auto* connection = info ? static_cast<ConnectionGuard::Connection*>(info->socket_context) : nullptr;
      // Returning MHD_NO makes the library close the connection. A connection that on_connection
      // could not register ends here too, since it has no record.
      if (!connection || !connection->admitted) return MHD_NO;  // refused: its 503 is already on the way
      ex = new Exchange;
      *request_context = ex;
      ex->connection = connection;
      ex->method = method;
      ex->target = url;
      ex->path = percent_decode(ex->target).value_or(ex->target);
      ex->route = s.route_of(ex->path);
      ++s.self.requests_;
      if (ex->route ? !is_api_method(ex->method) : ex->method != "GET" && ex->method != "HEAD") {
        return s.not_allowed(c, *ex);
      }
      if (const char* why = ambiguous_head(c, version, ex->route != nullptr)) {
        return s.error(c, *ex, MHD_HTTP_BAD_REQUEST, why);
      }
      if (ex->route && is_body_method(ex->method)) {
        // Refuses an oversized body by its announced length, before reading it. A chunked body
        // announces none, so the running total further down has to catch that one. A length too
        // large for the type saturates and is refused as well.
        const std::string length = header(c, MHD_HTTP_HEADER_CONTENT_LENGTH);
        if (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > ex->route->max_body) {
          return s.error(c, *ex, MHD_HTTP_CONTENT_TOO_LARGE, "request body too large");
        }
      }
      return MHD_YES;
    }
    if (ex->status != 0) {  // answered early: the rest of the body is dropped
      *upload_size = 0;
      return MHD_YES;
    }
    if (*upload_size > 0) {
      // Checked before appending, so the stored body stays within max_body: with a limit of 4096,
      // 4000 bytes held and 200 arriving make 4200, which is refused. This also covers a GET or
      // DELETE to an API, whose length is not checked in the first call.
      if (!ex->route || ex->body.size() + *upload_size > ex->route->max_body) {
        *upload_size = 0;
        return s.error(c, *ex, MHD_HTTP_CONTENT_TOO_LARGE, "request body too large");
      }
      ex->body.append(upload, *upload_size);
      *upload_size = 0;
      return MHD_YES;
    }
    // Must come before answering: it lifts the deadline and marks the connection busy, so the
    // guard neither drops nor evicts it while the reply is made. The reply_sent call in
    // on_completed starts the clock again.
    ConnectionGuard::request_received(*ex->connection);
    return s.answer<Filtered>(c, *ex);
  }

  static void on_completed(void* cls, MHD_Connection*, void** request_context, MHD_RequestTerminationCode code) {
    Impl& s = *static_cast<Impl*>(cls);
    auto* ex = static_cast<Exchange*>(*request_context);
    // No Exchange exists when the first on_request call turned the connection away.
    if (!ex) return;
    *request_context = nullptr;
    // Only a completed reply restarts the wait for a next request and adds to the byte total;
    // after other endings there is no next request to wait for.
    if (code == MHD_REQUEST_TERMINATED_COMPLETED_OK) {
      s.guard.reply_sent(*ex->connection);
      s.bytes_sent += ex->bytes;
    }
    if (spdlog::should_log(spdlog::level::debug)) {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ex->started).count();
      spdlog::debug("{} {} {} {} B {} µs{}", ex->method, ex->target, ex->status, ex->bytes, us,
                    code == MHD_REQUEST_TERMINATED_COMPLETED_OK ? "" : " (not completed)");
    }
    delete ex;
  }

  static void on_connection(void* cls, MHD_Connection* c, void** socket_context, MHD_ConnectionNotificationCode code) {
    Impl& s = *static_cast<Impl*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      // `closed` deletes the record, so the pointer is cleared right after. It is null when the
      // connection was not registered on opening.
      if (*socket_context) s.guard.closed(static_cast<ConnectionGuard::Connection*>(*socket_context));
      *socket_context = nullptr;
      return;
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!info) return;
    const int fd = info->connect_fd;
    std::string peer = peer_address(c);
    // Must be decided before `peer` is moved into the guard on the next line.
    const bool capped = !s.def.trusted_proxies.trusts(peer);
    ConnectionGuard::Connection* connection = s.guard.opened(fd, std::move(peer), capped);
    *socket_context = connection;
    // The refused connection stays registered, and on_request turns it away when its head arrives.
    // Only the sending side is shut, so the client's request can still be read and closing does
    // not cut off the 503.
    if (!connection->admitted) {
      // A fresh socket's send buffer is empty, so this never blocks; the
      // library then reads the request and closes at the first callback.
      const ssize_t sent = ::send(fd, kRefusal, sizeof kRefusal - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      (void)sent;
      ::shutdown(fd, SHUT_WR);
    }
  }

  // Leaves every escape in place, in the path and in the query: the path
  // check must tell "%2F" from "/", and values are decoded by us alone.
  static size_t keep_escapes(void*, MHD_Connection*, char* text) { return std::strlen(text); }

  static void log_library(void* self, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // The library names the port it was handed in the socket address, which
    // is 0 there whatever the address says: name the one asked for.
    constexpr std::string_view kBindFailure = "Failed to bind to port 0";
    if (line.starts_with(kBindFailure)) {
      const ContentServerDef& def = static_cast<Impl*>(self)->def;
      line = "cannot listen on " + def.host + " port " + std::to_string(def.port) + line.substr(kBindFailure.size());
    }
    spdlog::debug("content server: {}", line);
  }
};

// Impl receives a reference to a ContentServer still being built, so its constructor may only
// store it.
ContentServer::ContentServer(ContentServerDef def) : impl_(std::make_unique<Impl>(*this, std::move(def))) {}

// Checks the folder and address first, then builds the server and starts the daemon on it. If the
// daemon does not start, returning the error destroys the server, whose destructor then has no
// daemon to stop.
Result<std::unique_ptr<ContentServer>> ContentServer::start(ContentServerDef def) {
  std::error_code ec;
  if (!std::filesystem::is_directory(def.root, ec)) return Error{"no served folder at " + def.root.string()};
  sockaddr_storage address{};
  // A colon occurs only in IPv6 literals, so it picks the family. Names are not looked up:
  // "localhost" fails in inet_pton and is reported as not an IP address.
  const bool v6 = def.host.find(':') != std::string::npos;
  if (v6) {
    auto& a = reinterpret_cast<sockaddr_in6&>(address);
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<uint16_t>(def.port));
    if (inet_pton(AF_INET6, def.host.c_str(), &a.sin6_addr) != 1) return Error{"not an IP address: " + def.host};
  } else {
    auto& a = reinterpret_cast<sockaddr_in&>(address);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(def.port));
    if (inet_pton(AF_INET, def.host.c_str(), &a.sin_addr) != 1) return Error{"not an IP address: " + def.host};
  }
  // Copied now because `def` is moved into the server two lines below, while the messages and the
  // base address still need them.
  const int requested_port = def.port;
  const std::string host = def.host;
  std::unique_ptr<ContentServer> server(new ContentServer(std::move(def)));
  Impl& s = *server->impl_;
  const ServerLimits& limits = s.def.limits;
  // Suspend and resume must be allowed for replies that are paused and continued by a deferred
  // task.
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TURBO | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (v6) flags |= MHD_USE_IPv6;
  const unsigned threads = static_cast<unsigned>(std::max(1, s.def.threads));
  // These options are C varargs read by the type each one names, so the casts are required and
  // MHD_OPTION_END must close the list. The port argument is 0 because the socket address carries
  // the real one. A limit of 100 connections gives the library 164, and the timeout is at least 1
  // because 0 would switch it off.
  s.daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, s.def.filter ? &Impl::on_request<true> : &Impl::on_request<false>, &s,  //
      MHD_OPTION_EXTERNAL_LOGGER, &Impl::log_library, &s,  // first, so that it takes every message
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address), MHD_OPTION_THREAD_POOL_SIZE, threads,
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, limits.max_connections) + kRefusedHeadroom),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, limits.idle_timeout)),
      MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned>(std::clamp(limits.max_connections, 16, 4096)),
      MHD_OPTION_NOTIFY_COMPLETED, &Impl::on_completed, &s, MHD_OPTION_NOTIFY_CONNECTION, &Impl::on_connection, &s,
      MHD_OPTION_UNESCAPE_CALLBACK, &Impl::keep_escapes, &s, MHD_OPTION_END);
  if (!s.daemon) {
    if (requested_port == 0) return Error{"cannot open a port on " + host};
    return Error{"port " + std::to_string(requested_port) + " on " + host + " is taken"};
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(s.daemon, MHD_DAEMON_INFO_BIND_PORT);
  // With port 0 the system picks a free one, so the bound port is asked back from the library.
  server->port_ = info ? info->port : requested_port;
  server->base_ = "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(server->port_);
  s.expanded_tag = "-" + hex(std::hash<std::string>{}(server->base_));
  return server;
}

// Defined here because deleting impl_ needs the complete Impl, which only this source file has.
ContentServer::~ContentServer() = default;

}  // namespace velora::platform
