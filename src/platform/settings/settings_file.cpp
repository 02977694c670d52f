/*
 * Turns the settings file into a Settings value and merges the player's choices back into it. A
 * file whose contents cannot be used is handed to move_file_aside in both directions. If that move
 * fails, reading still goes on with the defaults, while saving stops, because its final rename
 * would replace the very bytes that could not be kept.
 */
#include "platform/settings/settings_file.hpp"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/store/corrupt_file.hpp"
#include "platform/util/sync_folder.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

std::optional<std::string> read_text(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads errno, so it must run before a close or remove can change it.
Status fail(const std::string& what, const std::filesystem::path& path) {
  return Error{what + " " + path.string() + ": " + std::strerror(errno)};
}

Status write_synced(const std::filesystem::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create", file);
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered: if 4096 of 5000 go out, done becomes 4096 and the
    // next round offers the remaining 904.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Status failed = fail("cannot write", file);
      ::close(fd);
      return failed;
    }
    done += static_cast<size_t>(n);
  }
  // Synced before the caller renames the file, or a crash could leave the final name on data that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    Status failed = fail("cannot sync", file);
    ::close(fd);
    return failed;
  }
  if (::close(fd) != 0) return fail("cannot close", file);
  return Status::success();
}

}  // namespace

Settings read_settings_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Settings::defaults();
  const auto text = read_text(file);
  auto parsed = text ? Settings::parse(*text) : Result<Settings>(Error{"cannot be read"});
  if (parsed) return *parsed;
  auto moved = move_file_aside(file, "unreadable");
  if (moved) {
    spdlog::warn("settings: {} {}; kept it as {} and using the defaults", file.string(), parsed.error(),
                 moved->string());
  } else {
    spdlog::warn("settings: {} {} ({}); using the defaults", file.string(), parsed.error(), moved.error());
  }
  return Settings::defaults();
}

Status save_player_choices(const std::filesystem::path& file, const Settings& settings) {
  json merged = json::object();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    const auto text = read_text(file);
    // With exceptions off, invalid text gives a discarded value, which is not an object, so it
    // shares the branch for a file that could not be read.
    json old = text ? json::parse(*text, nullptr, /*allow_exceptions=*/false) : json(json::value_t::discarded);
    if (old.is_object()) {
      merged = std::move(old);
    } else if (auto moved = move_file_aside(file, "unreadable"); !moved) {
      return Error{"settings: " + file.string() + " is unreadable and cannot be kept aside: " + moved.error()};
    }
  }
  // Replaces top-level keys by name and leaves the others alone: a server_port in the old file
  // survives a change of muted.
  merged.update(json::parse(settings.player_choices_json()));
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Error{"cannot create " + file.parent_path().string() + ": " + ec.message()};
  }
  std::filesystem::path temporary = file;
  // The temporary shares the file's folder because a rename cannot cross file systems; the process
  // id keeps two running copies apart.
  temporary += ".tmp-" + std::to_string(::getpid());
  if (auto written = write_synced(temporary, merged.dump(2) + "\n"); !written) {
    std::filesystem::remove(temporary, ec);
    return written;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    Status failed = fail("cannot replace", file);
    std::filesystem::remove(temporary, ec);
    return failed;
  }
  sync_folder(file.parent_path());
  return Status::success();
}

}  // namespace velora::platform
