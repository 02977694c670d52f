// The mixer's clips on the main thread: decoded on a worker thread, cached
// while sources hold them, and retired when they have been unused long
// enough for the cache to pass its budget.
//
// A clip asked for is decoding, ready (its samples), or failed (ready with no
// samples: it plays silent). Samples stay at one address from the moment they
// are ready until the cache gives them up through take_retired(), after which
// the caller must hand them to the mixer to retire and free them only when the
// mixer gives them back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/clip_decoder.hpp"
#include "platform/resources/resources.hpp"

namespace velora::platform {

class MixerClips {
 public:
  // Unused clips are kept up to `budget_bytes` of samples in all.
  MixerClips(const Resources& resources, int device_rate, size_t budget_bytes);
  ~MixerClips();  // stops the worker; an unfinished decode is dropped
  MixerClips(const MixerClips&) = delete;
  MixerClips& operator=(const MixerClips&) = delete;

  struct Lookup {
    bool ready = false;
    const DecodedClip* samples = nullptr;  // null when ready: silent
  };
  // Starts decoding a clip not asked for yet. None is ready and silent.
  Lookup find(AudioClip clip);
  // A voice takes or drops the clip; only clips no voice holds are retired.
  void hold(AudioClip clip);
  void drop(AudioClip clip);

  // Moves finished decodes in; true when any became ready.
  bool collect_decoded();
  // Blocks until every decode asked for so far is finished (tests).
  void wait_idle();
  // Unused clips to retire, oldest first, while the cache is over budget;
  // at most `limit`. They are out of the cache from now on.
  std::vector<std::unique_ptr<DecodedClip>> take_retired(size_t limit);
  size_t cached_bytes() const { return cached_bytes_; }

 private:
  enum class State : uint8_t { Absent, Decoding, Ready };
  struct Entry {
    State state = State::Absent;
    std::unique_ptr<DecodedClip> samples;
    int holders = 0;
    uint64_t last_dropped = 0;  // for the oldest-first order
  };
  struct Job {
    uint32_t id;
    std::filesystem::path file;
  };
  struct Done {
    uint32_t id;
    std::unique_ptr<DecodedClip> samples;  // null: failed
  };
  Entry& entry(AudioClip clip);
  void work();

  const Resources& resources_;
  const int device_rate_;
  const size_t budget_bytes_;
  std::vector<Entry> entries_;  // by clip id
  size_t cached_bytes_ = 0;
  uint64_t drops_ = 0;

  std::mutex mutex_;  // guards the three below, between main thread and worker
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace velora::platform
