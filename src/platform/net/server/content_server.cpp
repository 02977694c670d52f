#include "platform/net/server/content_server.hpp"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/net/server/served_path.hpp"
#include "platform/net/url.hpp"
#include "platform/resources/resources.hpp"

namespace velora::platform {

// What a reply sends: a file read piece by piece, or text held in memory.
struct ContentServer::Body {
  std::string text;
  std::filesystem::path file;
  size_t size = 0;
  bool from_file() const { return !file.empty(); }
};

namespace {
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kInMemoryBytes = 1 << 20;
constexpr size_t kKeepAliveRequests = 1000;

bool read_whole_file(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Reads `length` bytes at `offset` of the body into `out`.
bool read_body(const std::filesystem::path& file, const std::string& text, bool from_file, size_t offset,
               size_t length, std::string& out, std::ifstream& stream) {
  if (!from_file) {
    out.assign(text, offset, length);
    return true;
  }
  if (!stream.is_open()) stream.open(file, std::ios::binary);
  if (!stream) return false;
  out.resize(length);
  stream.seekg(static_cast<std::streamoff>(offset));
  stream.read(out.data(), static_cast<std::streamsize>(length));
  return stream.gcount() == static_cast<std::streamsize>(length);
}

void send_error(httplib::Response& res, int status, std::string_view why) {
  res.status = status;
  res.set_content(std::string(why) + "\n", "text/plain; charset=utf-8");
}

// Each segment encoded on its own, so the link reads like a plain path.
std::string encode_path(std::string_view path) {
  std::string out;
  while (true) {
    const size_t slash = path.find('/');
    out += percent_encode(path.substr(0, slash));
    if (slash == std::string_view::npos) return out;
    out += '/';
    path.remove_prefix(slash + 1);
  }
}
}  // namespace

ContentServer::ContentServer(ContentServerDef def) : def_(std::move(def)) {}

Result<std::unique_ptr<ContentServer>> ContentServer::start(ContentServerDef def) {
  std::error_code ec;
  if (!std::filesystem::is_directory(def.root, ec)) return Error{"no served folder at " + def.root.string()};
  std::unique_ptr<ContentServer> server(new ContentServer(std::move(def)));
  ContentServer& s = *server;
  s.root_ = s.def_.root;
  s.http_ = std::make_unique<httplib::Server>();
  const int threads = std::max(1, s.def_.threads);
  s.http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  // Only SO_REUSEADDR: the library's default adds SO_REUSEPORT, with which a
  // second server would quietly share a taken port instead of failing.
  s.http_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Headers and body go out as separate writes; without this, Nagle holds the
  // body until the client's delayed ACK, some 40 ms a request.
  s.http_->set_tcp_nodelay(true);
  // The library closes a kept-alive connection after 5 requests by default;
  // each reconnect then meets its listen backlog of 5, where a burst of
  // clients loses SYNs and waits out a retransmission.
  s.http_->set_keep_alive_max_count(kKeepAliveRequests);
  for (const ApiRoute& route : s.def_.apis) {
    const std::string pattern = route.prefix + "(/.*)?";
    auto serve = [&s, &route](const httplib::Request& req, httplib::Response& res) { s.serve_api(route, req, res); };
    s.http_->Get(pattern, serve);
    s.http_->Post(pattern, serve);
    s.http_->Put(pattern, serve);
    s.http_->Delete(pattern, serve);
  }
  s.http_->Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); });
  if (s.def_.port == 0) {
    s.port_ = s.http_->bind_to_any_port(s.def_.host);
    if (s.port_ <= 0) return Error{"cannot open a port on " + s.def_.host};
  } else {
    if (!s.http_->bind_to_port(s.def_.host, s.def_.port)) {
      return Error{"port " + std::to_string(s.def_.port) + " on " + s.def_.host + " is taken"};
    }
    s.port_ = s.def_.port;
  }
  s.base_ = "http://" + s.def_.host + ":" + std::to_string(s.port_);
  s.thread_ = std::thread([&s] { s.http_->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs, so a server stopped right
  // after its start would otherwise never end: wait for the loop here.
  for (int i = 0; i < 25000 && !s.http_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return server;
}

ContentServer::~ContentServer() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

void ContentServer::inject(std::string path_prefix, Fault fault) {
  std::lock_guard lock(faults_mutex_);
  faults_.emplace_back(std::move(path_prefix), fault);
}

void ContentServer::clear_faults() {
  std::lock_guard lock(faults_mutex_);
  faults_.clear();
}

bool ContentServer::find_fault(std::string_view path, Fault& out) const {
  std::lock_guard lock(faults_mutex_);
  for (const auto& [prefix, fault] : faults_) {
    if (path.starts_with(prefix)) {
      out = fault;
      return true;
    }
  }
  return false;
}

void ContentServer::serve_api(const ApiRoute& route, const httplib::Request& req, httplib::Response& res) {
  ++requests_;
  if (req.body.size() > route.max_body) return send_error(res, 413, "request body too large");
  ApiRequest request;
  request.method = req.method;
  request.path = req.path.substr(route.prefix.size());
  for (const auto& [name, value] : req.params) request.query[name] = value;
  for (const auto& [name, value] : req.headers) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    request.headers[lower] = value;
  }
  request.body = req.body;
  request.client_address = req.remote_addr;
  ApiReply reply = route.handler(request);
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  res.status = reply.status;
  res.set_content(reply.body, reply.content_type);
}

void ContentServer::handle(const httplib::Request& req, httplib::Response& res) {
  ++requests_;
  // The raw target keeps the escapes: "%2F" must stay distinguishable from "/".
  std::string_view raw = req.target;
  raw = raw.substr(0, raw.find('?'));
  if (!raw.starts_with('/')) return send_error(res, 400, "bad request target");

  Fault fault;
  const bool faulty = find_fault(req.path, fault);
  if (faulty) {
    switch (fault.kind) {
      case Fault::Kind::Status: return send_error(res, fault.status, "injected fault");
      case Fault::Kind::RedirectLoop: return res.set_redirect(std::string(raw), 302);
      case Fault::Kind::Redirect: return res.set_redirect(fault.location, 302);
      case Fault::Kind::GarbageJson:
        res.status = 200;
        return res.set_content("{\"mediaLink\": <<not json", "application/json");
      default: break;  // the body faults apply while sending
    }
  }

  const std::string_view api = def_.api_path;
  if (raw.starts_with(api) && raw.substr(api.size()).starts_with("/b/")) {
    return serve_storage_api(req, res, raw.substr(api.size() + 3));
  }
  PathRefusal why = PathRefusal::NotFound;
  auto file = resolve_served_path(root_, raw.substr(1), &why);
  if (!file) return send_error(res, why == PathRefusal::NotFound ? 404 : 403, file.error());
  serve_file(file->file, res, faulty ? &fault : nullptr);
}

void ContentServer::serve_storage_api(const httplib::Request& req, httplib::Response& res, std::string_view rest) {
  // rest is "BUCKET/o/ENCODED-NAME".
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || !rest.substr(slash).starts_with("/o/")) {
    return send_error(res, 400, "expected /b/BUCKET/o/OBJECT");
  }
  auto bucket = percent_decode(rest.substr(0, slash));
  auto name = percent_decode(rest.substr(slash + 3));
  if (!bucket || !name || bucket->empty() || bucket->find('/') != std::string::npos) {
    return send_error(res, 400, "malformed bucket or object name");
  }
  // The bucket is one path segment: "..", "." or a slash in it never resolves.
  PathRefusal why = PathRefusal::NotFound;
  auto object = resolve_served_name(root_, "storage/" + *bucket + "/" + *name, &why);
  if (!object) {
    res.status = why == PathRefusal::NotFound ? 404 : 403;
    const nlohmann::json error = {
        {"error", {{"code", res.status}, {"message", "No such object: " + *bucket + "/" + *name}}}};
    res.set_content(error.dump(), "application/json");
    return;
  }
  if (req.get_param_value("alt") == "media") return serve_file(object->file, res, nullptr);
  std::error_code ec;
  const auto size = std::filesystem::file_size(object->file, ec);
  const nlohmann::json metadata = {
      {"kind", "storage#object"},
      {"bucket", *bucket},
      {"name", *name},
      {"size", std::to_string(ec ? 0 : size)},
      {"contentType", std::string(content_type_of(object->file))},
      {"mediaLink", base_ + "/storage/" + percent_encode(*bucket) + "/" + encode_path(*name)},
  };
  res.status = 200;
  res.set_content(metadata.dump(), "application/json");
}

void ContentServer::serve_file(const std::filesystem::path& file, httplib::Response& res, const Fault* fault) {
  std::error_code ec;
  const auto size = static_cast<size_t>(std::filesystem::file_size(file, ec));
  if (ec) return send_error(res, 500, "cannot read the file");
  const std::string type(content_type_of(file));
  auto body = std::make_shared<Body>();
  // Small bodies go out from memory in one piece: the library's streaming
  // path costs far more under concurrent clients. Texts are read whole anyway
  // to expand their {server} tokens.
  const bool expand = is_expanded_text(file);
  if (expand || size <= kInMemoryBytes) {
    if (!read_whole_file(file, body->text)) return send_error(res, 500, "cannot read the file");
    if (expand) body->text = expand_server_token(body->text, base_);
    body->size = body->text.size();
    // The status stays unset: the library makes it 206 for a Range request.
    if (!fault) return res.set_content(body->text, type);
  } else {
    body->file = file;
    body->size = size;
  }
  send(res, std::move(body), type, fault);
}

void ContentServer::send(httplib::Response& res, std::shared_ptr<Body> body, const std::string& type,
                         const Fault* fault) {
  const Fault::Kind kind = fault ? fault->kind : Fault::Kind::Status;
  const bool slow = fault && kind == Fault::Kind::SlowBody;
  const size_t real = body->size;
  size_t announced = real;
  size_t sent_limit = real;
  if (fault && kind == Fault::Kind::WrongLength) announced = real + 1000;
  if (fault && kind == Fault::Kind::CutConnection) sent_limit = real / 2;
  const int rate = fault ? std::max(1, fault->bytes_per_second) : 0;
  auto stream = std::make_shared<std::ifstream>();
  auto buffer = std::make_shared<std::string>();
  res.set_content_provider(
      announced, type,
      [body, stream, buffer, real, sent_limit, slow, rate](size_t offset, size_t length, httplib::DataSink& sink) {
        if (offset >= sent_limit) return false;  // the cut or the short body: close the connection
        size_t n = std::min({length, kChunk, sent_limit - offset, real - offset});
        if (slow) {
          n = std::min(n, std::max<size_t>(1, static_cast<size_t>(rate) / 10));
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!read_body(body->file, body->text, body->from_file(), offset, n, *buffer, *stream)) return false;
        return sink.write(buffer->data(), buffer->size());
      });
}

}  // namespace velora::platform
