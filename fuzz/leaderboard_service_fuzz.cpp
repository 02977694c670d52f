// The shared leaderboards' service over a real SQLite store, fed requests it
// may sign itself, so the fuzzer gets past the signature check to the store.
// One request a line:
//   METHOD PATH [BODY]     as sent
//   SIGNED PATH BODY       a POST signed with the last registered player's token
// "{player}" anywhere in a line stands for that player's id.
// Every reply is one the service documents, with a JSON body; a real store
// never fails (503).
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fuzz_target.hpp"
#include "platform/util/signature.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"

namespace {
namespace fs = std::filesystem;
using velora::platform::ApiRequest;

std::string replaced(std::string text, std::string_view token, std::string_view by) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size())) {
    text.replace(at, token.size(), by);
  }
  return text;
}

bool documented(int status) {
  for (int s : {200, 201, 400, 401, 404, 405, 422, 429}) {
    if (s == status) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("velora-leaderboard-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  const fs::path file = dir / "boards.sqlite3";
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  auto store = velora::platform::open_sqlite_board_store(file, 1);
  if (!store) __builtin_trap();
  velora::platform::LeaderboardServiceDef def;
  def.store = std::move(*store);
  def.server_key = "fuzzing-key-of-the-service-0123456789";
  def.ceilings = {{"Leaderboard4", 80800}, {"RideDovaRividur0", 3455}};
  def.limits = {.per_player = 1000, .per_address = 1000, .registrations = 1000};
  velora::platform::LeaderboardService service(std::move(def));

  std::istringstream lines{std::string(as_text(data, size))};
  std::string line, player = "0123456789abcdef0123456789abcdef";
  while (std::getline(lines, line)) {
    line = replaced(std::move(line), "{player}", player);
    std::istringstream words(line);
    ApiRequest r;
    words >> r.method >> r.path;
    std::getline(words, r.body);
    if (!r.body.empty() && r.body.front() == ' ') r.body.erase(0, 1);
    const size_t query = r.path.find('?');
    if (query != std::string::npos) {
      std::string_view q = std::string_view(r.path).substr(query + 1);
      if (q.starts_with("n=")) r.query["n"] = std::string(q.substr(2));
      r.path.resize(query);
    }
    if (r.method == "SIGNED") {
      r.method = "POST";
      r.headers[std::string(velora::platform::kSignatureHeader)] = velora::platform::hmac_sha256_hex(
          service.token_of(player), r.body);
    }
    r.client_address = "127.0.0.1";
    const velora::platform::ApiReply reply = service.handle(r);
    if (!documented(reply.status)) __builtin_trap();
    const auto body = nlohmann::json::parse(reply.body, nullptr, false);
    if (!body.is_object()) __builtin_trap();
    if (reply.status == 201 || (reply.status == 200 && body.contains("token"))) player = body.value("player", player);
  }
  return 0;
}
