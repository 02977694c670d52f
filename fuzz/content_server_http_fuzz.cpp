// Raw bytes into the content server's HTTP handling, through a real socket
// on loopback: a folder of files (one larger than the memory cache, text
// with {server}, a storage object, a symlink) and the shared leaderboards on
// a SQLite store. The server must answer HTTP or close, and keep serving:
// after each input a plain request still gets its file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.hpp"
#include "platform/util/signature.hpp"
#include "server/content_server.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"

namespace {
namespace fs = std::filesystem;
using namespace velora::platform;

struct Served {
  std::unique_ptr<LeaderboardService> boards;
  std::unique_ptr<ContentServer> server;
};

Served& served() {
  // OpenSSL first, on this thread: its exit handler then runs after the
  // server below has stopped its threads, which draw random ids from it.
  static const std::string started_openssl = random_hex(1);
  static Served s = [] {
    const fs::path base = fs::temp_directory_path() / ("velora-http-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path root = base / "served";
    fs::create_directories(root / "storage" / "velora-fan-content" / "VeloraBand");
    std::ofstream(root / "feed.xml") << "<rss><channel><link>{server}/x</link></channel></rss>";
    std::ofstream(root / "probe.html") << "<html>ok</html>";
    std::ofstream(root / "storage" / "velora-fan-content" / "VeloraBand" / "nb1.mp3") << std::string(300000, 'a');
    fs::create_symlink(root / "probe.html", root / "link.html");
    Served made;
    LeaderboardServiceDef def;
    def.store = std::move(*open_sqlite_board_store(base / "boards.sqlite3", 2));
    def.server_key = "fuzzing-key-of-the-service-0123456789";
    def.ceilings = {{"Leaderboard4", 80800}};
    made.boards = std::make_unique<LeaderboardService>(std::move(def));
    ContentServerDef server;
    server.root = root;
    server.threads = 2;
    server.limits.head_deadline = 1;
    server.limits.idle_timeout = 1;
    server.apis.push_back(made.boards->route());
    made.server = std::move(*ContentServer::start(std::move(server)));
    return made;
  }();
  return s;
}

// Sends `request`, ends the sending side, and reads the reply until the
// server closes; what came back, or nothing when the server stayed silent
// for `patience_ms` (a kept-alive connection stays open after its reply).
std::string exchange(std::string_view request, int patience_ms) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(served().server->port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) __builtin_trap();
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may close on a bad head before reading it all
    sent += static_cast<size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  std::string reply;
  char buffer[65536];
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, patience_ms) > 0) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return reply;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply = exchange(as_text(data, size), 1000);
  if (!reply.empty() && !reply.starts_with("HTTP/1.")) __builtin_trap();
  // A plain request, which the server closes after: it gets its reply
  // however loaded the machine is.
  const std::string check = exchange("GET /probe.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 30000);
  if (!check.starts_with("HTTP/1.1 200") || check.find("<html>ok</html>") == std::string::npos) __builtin_trap();
  return 0;
}
