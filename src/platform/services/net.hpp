// Net: the engine's one HTTP client and cloud-storage access, set up from the
// settings, with the client drained at the start of every frame.
//
//   auto& net = engine.system<Net>();
//   photo_ = net.get_image(address);      // "{server}" in an address is expanded
//   link_ = net.download_link(net.bucket_root()->child("VeloraBand").child(name));
//
// Offline (--offline), every request to the network faults at once; local
// files are still read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/net/http_client.hpp"

namespace velora::platform {

class Net : public EngineSystem {
 public:
  explicit Net(Engine& engine);

  HttpClient& http() { return http_; }
  // `address` with {server} replaced by the content server's base.
  std::string expand(std::string_view address) const;

  HttpRequest get_text(std::string_view url, TextReply reply = {}) {
    return http_.get_text(expand(url), std::move(reply));
  }
  HttpRequest post_text(std::string_view url, std::string body, std::vector<std::string> headers = {},
                        TextReply reply = {}) {
    return http_.post_text(expand(url), std::move(body), std::move(headers), std::move(reply));
  }
  HttpRequest get_image(std::string_view url) { return http_.get_image(expand(url)); }
  HttpRequest read_image(const std::filesystem::path& file) { return http_.read_image(file); }
  HttpRequest get_file(std::string_view url, std::filesystem::path destination,
                       std::optional<int64_t> expected_bytes = std::nullopt) {
    return http_.get_file(expand(url), std::move(destination), expected_bytes);
  }

  // The bucket root of the settings; an error when it is not a gs:// address.
  Result<StorageLocation> bucket_root() const;
  LinkRequest download_link(const StorageLocation& object);

 private:
  Engine& engine_;
  HttpClient http_;
};

}  // namespace velora::platform
