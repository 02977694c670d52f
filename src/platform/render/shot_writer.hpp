// Screenshots written off the frame: the frame reads its pixels back into a
// kept buffer and one worker thread encodes and writes the PNG, so a frame
// that takes a screenshot pays the read back and not the encoding.
#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/util/result.hpp"

namespace velora::platform {

class ShotWriter {
 public:
  using Written = std::function<void(const Status&)>;

  ShotWriter() = default;
  ~ShotWriter();
  ShotWriter(const ShotWriter&) = delete;
  ShotWriter& operator=(const ShotWriter&) = delete;

  // Reads `renderer`'s output into a buffer kept from an earlier shot when
  // one is free, and queues the PNG. The future holds the outcome once the
  // file is complete (or the read back's failure at once); `written`, if
  // given, runs on the worker with the same outcome.
  std::future<Status> queue(SDL_Renderer* renderer, const std::filesystem::path& file, Written written = {});
  // Returns once every queued screenshot is written or has failed.
  void wait_all();

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  using Frame = std::unique_ptr<SDL_Surface, SurfaceFree>;
  struct Job {
    Frame frame;
    std::filesystem::path file;
    std::promise<Status> outcome;
    Written written;
  };

  Frame take_frame(int w, int h);
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<Frame> spare_;  // buffers whose PNG is written, for the next shots
  bool busy_ = false;         // the worker holds a job
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace velora::platform
