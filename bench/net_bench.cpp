// The network client against its floor, in the same run: a 50 MB served
// file through our client to memory, against libcurl's easy interface into a
// reserved buffer; and to a file (a temporary name, fsync, rename, and the
// folder's fsync), against libcurl's easy interface writing the same file the
// same way. Read the ratio of bytes/s of ours over its floor. (The content
// server is measured against nginx in server_bench.)
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/backend/sdl_image_codec.hpp"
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
  const SdlImageCodec images;
  HttpClient client(images);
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
  const SdlImageCodec images;
  HttpClient client(images);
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

size_t write_to_fd(char* data, size_t size, size_t n, void* fd) {
  const int out = *static_cast<int*>(fd);
  size_t done = 0;
  while (done < size * n) {
    const ssize_t wrote = write(out, data + done, size * n - done);
    if (wrote <= 0) return 0;
    done += static_cast<size_t>(wrote);
  }
  return done;
}

void Download50MB_FloorCurlEasyToFile(benchmark::State& state) {
  const std::string url = servers().our_url("/big.bin");
  const auto dest = servers().root / "floor-downloaded.bin";
  const auto part = servers().root / "floor-downloaded.bin.part";
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &write_to_fd);
  for (auto _ : state) {
    int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &fd);
    const bool synced = fd >= 0 && curl_easy_perform(e) == CURLE_OK && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    const bool kept = synced && std::rename(part.c_str(), dest.c_str()) == 0;
    const int folder = open(servers().root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!kept || folder < 0 || fsync(folder) != 0) state.SkipWithError("the floor could not keep the file");
    if (folder >= 0) close(folder);
  }
  curl_easy_cleanup(e);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(Download50MB_FloorCurlEasyToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
