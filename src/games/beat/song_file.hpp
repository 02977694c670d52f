// Opening a downloaded song file for play.
//
// The file is checked off the frame (its audio header must read as a clip
// with a length), then played. The audio module plays only clips of the
// content index, so until it opens clips from any file, the clip played is
// the content copy of the same cloud object ("served/storage/<bucket>/
// VeloraBand/ZivoRuvAved/nb<i>"), which is the file the download fetched.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/background_jobs.hpp"

namespace velora {

class SongFileCheck {
 public:
  // Starts checking `file`; a check under way is dropped.
  void start(std::filesystem::path file);
  bool done() const { return state_ && state_->done.load(); }
  // After done(): whether the file reads as audio, and why not.
  bool ok() const { return done() && state_->ok; }
  const std::string& error() const { return state_->error; }

 private:
  struct State {
    std::atomic<bool> done{false};
    bool ok = false;
    std::string error;
  };
  std::shared_ptr<State> state_;
  platform::BackgroundJobs jobs_;
};

// The playable clip for song `songNumber`; none when it is not there.
platform::AudioClip SongClip(platform::Engine& engine, int songNumber);

}  // namespace velora
