// The network client against its floor, in the same run: a 50 MB served
// file through our client (to memory, and to a file with its .part + fsync +
// rename) against libcurl's easy interface to memory. Read the ratio of
// bytes/s of ours over the easy floor. (The content server is measured
// against nginx in server_bench.)
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net/http_client.hpp"
#include "server/content_server.hpp"

namespace {
using namespace velora::platform;

constexpr size_t kBigBytes = 50'000'000;

std::string bytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 131);
  return out;
}

// One served folder and our server, for the whole run.
struct Servers {
  std::filesystem::path root;
  std::unique_ptr<ContentServer> ours;

  Servers() {
    root = std::filesystem::temp_directory_path() / ("velora-net-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "big.bin", std::ios::binary) << bytes(kBigBytes);
    ours = std::move(*ContentServer::start({.root = root}));
  }
  ~Servers() {
    ours.reset();
    std::filesystem::remove_all(root);
  }
  std::string our_url(const char* path) const { return ours->base() + path; }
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
    // A fresh body each time, as each request of ours gets, reserved at its
    // full size: the floor copies each byte once, as a client that knows the
    // length can.
    std::string body;
    body.reserve(kBigBytes);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(e) != CURLE_OK || body.size() != kBigBytes) state.SkipWithError("easy transfer failed");
  }
  curl_easy_cleanup(e);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(Download50MB_FloorCurlEasy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
