// Checking a downloaded song file before it is played: off the frame, its
// audio header must read as a clip with a length and the whole file must
// decode (a generated song takes about 0.1 s). The header then opens the file
// as the clip that is played (AudioSystem::open_file).
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/clip_header.hpp"
#include "platform/services/background_jobs.hpp"

namespace velora {

// A song lasts at least this long: anything shorter that decodes (a click,
// an error page a decoder took for sound) is not the song asked for.
inline constexpr double kShortestSongSeconds = 5;

// Why `file` is not a song: it does not read as audio, holds less than
// `shortest_seconds` of it, or does not decode to its end; empty when it is
// one. `header`, when given, gets the file's header. Reads the whole file:
// never on the frame.
std::string song_fault(const std::filesystem::path& file, double shortest_seconds,
                       platform::ClipHeader* header = nullptr);

class SongFileCheck {
 public:
  // Starts checking `file`; a check under way is dropped.
  void start(std::filesystem::path file);
  bool done() const { return state_ && state_->done.load(); }
  // After done(): whether the file reads as audio, and why not.
  bool ok() const { return done() && state_->ok; }
  const std::string& error() const { return state_->error; }
  // After ok(): the file's header.
  const platform::ClipHeader& header() const { return state_->header; }

 private:
  struct State {
    std::atomic<bool> done{false};
    bool ok = false;
    std::string error;
    platform::ClipHeader header;
  };
  std::shared_ptr<State> state_;
  platform::BackgroundJobs jobs_;
};

}  // namespace velora
