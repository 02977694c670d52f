// A served folder made by the test in a temporary directory, a content
// server on port 0 over it, and a way to wait for a request without a frame
// loop. Media are encoded here: nothing binary is committed.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/http_client.hpp"
#include "server/content_server.hpp"
#include "support/fault_table.hpp"

namespace velora::platform::testing {

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A w×h picture of one colour, saved as JPEG or PNG.
inline void write_picture(const std::filesystem::path& file, int w, int h, bool jpeg) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
  if (jpeg) IMG_SaveJPG(s, file.c_str(), 90);
  else IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// Bytes whose every position is recognisable, so a wrong offset shows.
inline std::string patterned_bytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
  return out;
}

class ServedFolder {
 public:
  ServedFolder() {
    root_ = std::filesystem::temp_directory_path() /
            ("velora-served-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(root_);
    write_file(root_ / "probe.html", "<p>online at {server}/probe.html</p>");
    write_file(root_ / "feed.xml", "<rss><link>{server}/promo/1.html</link></rss>");
    write_file(root_ / "data.bin", patterned_bytes(300 * 1024));
    write_file(root_ / "broken.jpg", "this is not a picture at all");
    write_picture(root_ / "rewards" / "r0.jpg", 64, 48, true);
    write_picture(root_ / "thumbs" / "t.png", 20, 10, false);
    write_picture(root_ / "storage" / "bkt" / "VeloraBand" / "Puzzles" / "pz 3.jpg", 32, 32, true);
    write_file(root_ / "storage" / "bkt" / "VeloraBand" / "ZivoRuvAved" / "nb1.mp3", patterned_bytes(5000));
    write_file(outside() / "secret.txt", "never served");
    std::filesystem::create_symlink(outside() / "secret.txt", root_ / "link.txt");
    std::filesystem::create_directory_symlink(outside(), root_ / "linkdir");
  }
  ~ServedFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    std::filesystem::remove_all(outside(), ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path outside() const { return root_.string() + "-outside"; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
};

// A served folder with its server on a free port (`def.root` is the folder's).
struct ServerFixture {
  ServedFolder folder;
  std::shared_ptr<FaultTable> faults = std::make_shared<FaultTable>();
  std::unique_ptr<ContentServer> server;
  explicit ServerFixture(ContentServerDef def = {}) {
    def.root = folder.root();
    def.filter = faults;
    auto started = ContentServer::start(std::move(def));
    EXPECT_TRUE(started.ok()) << started.error();
    if (started) server = std::move(*started);
  }
  std::string url(std::string_view path) const { return server->base() + std::string(path); }
};

// Drains `client` until `request` is done; a generous real-time bound only
// keeps a broken build from hanging the suite (nothing asserts on time).
inline bool wait_done(HttpClient& client, const HttpRequest& request, double limit_seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (!request.done() && std::chrono::steady_clock::now() < end) {
    client.drain();
    if (!request.done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return request.done();
}

}  // namespace velora::platform::testing
