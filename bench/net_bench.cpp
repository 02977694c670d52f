// The network layer against its floors, in the same run:
// - a 50 MB served file through our client (to memory, and to a file with
//   its .part + fsync + rename) against libcurl's easy interface to memory;
// - content-server requests a second for a small file with 1 and 16
//   concurrent keep-alive clients, against a bare cpp-httplib server that
//   returns the same bytes from memory.
// Read the ratios: bytes/s of ours over the easy floor, items/s (requests)
// of the content server over the bare server, at the same thread count.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net/http_client.hpp"
#include "platform/net/server/content_server.hpp"

namespace {
using namespace velora::platform;

constexpr size_t kBigBytes = 50'000'000;
constexpr size_t kSmallBytes = 512;
constexpr int kServerThreads = 32;

std::string bytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 131);
  return out;
}

// One served folder, our server and a bare server, for the whole run.
struct Servers {
  std::filesystem::path root;
  std::unique_ptr<ContentServer> ours;
  httplib::Server bare;
  std::thread bare_thread;
  int bare_port = 0;
  std::string small = bytes(kSmallBytes);

  Servers() {
    root = std::filesystem::temp_directory_path() / ("velora-net-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "big.bin", std::ios::binary) << bytes(kBigBytes);
    std::ofstream(root / "small.bin", std::ios::binary) << small;
    // Enough threads for every client on both servers: the comparison is of
    // the request path, not of queueing in a pool.
    ours = std::move(*ContentServer::start({.root = root, .threads = kServerThreads}));
    bare.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    bare.set_tcp_nodelay(true);
    bare.set_keep_alive_max_count(1000);
    bare.Get("/small.bin", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(small, "application/octet-stream");
    });
    bare_port = bare.bind_to_any_port("127.0.0.1");
    bare_thread = std::thread([this] { bare.listen_after_bind(); });
    while (!bare.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Servers() {
    bare.stop();
    bare_thread.join();
    ours.reset();
    std::filesystem::remove_all(root);
  }
  std::string our_url(const char* path) const { return ours->base() + path; }
  std::string bare_url(const char* path) const { return "http://127.0.0.1:" + std::to_string(bare_port) + path; }
};

Servers& servers() {
  static Servers s;
  return s;
}

void wait_for(HttpClient& client, const HttpRequest& r) {
  // As the game does: one drain a frame (here a millisecond apart).
  while (!r.done()) {
    client.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Download50MB_OurClient(benchmark::State& state) {
  HttpClient client;
  const std::string url = servers().our_url("/big.bin");
  for (auto _ : state) {
    HttpRequest r = client.get_text(url);
    wait_for(client, r);
    if (!r.ok() || r.text().size() != kBigBytes) state.SkipWithError(r.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(Download50MB_OurClient)->Unit(benchmark::kMillisecond)->UseRealTime();

void Download50MB_OurClientToFile(benchmark::State& state) {
  HttpClient client;
  const std::string url = servers().our_url("/big.bin");
  const auto dest = servers().root / "downloaded.bin";
  for (auto _ : state) {
    HttpRequest r = client.get_file(url, dest);
    wait_for(client, r);
    if (!r.ok()) state.SkipWithError(r.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(Download50MB_OurClientToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t append(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

void Download50MB_FloorCurlEasy(benchmark::State& state) {
  const std::string url = servers().our_url("/big.bin");
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &append);
  for (auto _ : state) {
    // A fresh body each time, as each request of ours gets.
    std::string body;
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(e) != CURLE_OK || body.size() != kBigBytes) state.SkipWithError("easy transfer failed");
  }
  curl_easy_cleanup(e);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(Download50MB_FloorCurlEasy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each benchmark thread is one keep-alive client.
void fetch_small_repeatedly(benchmark::State& state, const std::string& url) {
  CURL* e = curl_easy_init();
  std::string body;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    body.clear();
    if (curl_easy_perform(e) != CURLE_OK || body.size() != kSmallBytes) state.SkipWithError("request failed");
  }
  curl_easy_cleanup(e);
  state.SetItemsProcessed(state.iterations());
}

void SmallFile_ContentServer(benchmark::State& state) {
  fetch_small_repeatedly(state, servers().our_url("/small.bin"));
}
BENCHMARK(SmallFile_ContentServer)->Threads(1)->Threads(16)->UseRealTime();

void SmallFile_FloorBareHttplib(benchmark::State& state) {
  fetch_small_repeatedly(state, servers().bare_url("/small.bin"));
}
BENCHMARK(SmallFile_FloorBareHttplib)->Threads(1)->Threads(16)->UseRealTime();

}  // namespace
