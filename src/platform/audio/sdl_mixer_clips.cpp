/*
 * Decodes clips on one worker thread and caches the samples by clip id. The main thread owns the
 * entries and their states; the worker sees just the job queue, the done list and the flags, under
 * the mutex. A first find() queues a job, the worker decodes it, and collect_decoded() moves the
 * result into its entry. Holder counts then decide which samples take_retired() may give up.
 */
#include "platform/audio/sdl_mixer_clips.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace velora::platform {
namespace {
size_t bytes_of(const DecodedClip& c) { return c.samples.size() * sizeof(int16_t); }
}  // namespace

MixerClips::MixerClips(const Resources& resources, int device_rate, size_t budget_bytes)
    : resources_(resources), device_rate_(device_rate), budget_bytes_(budget_bytes), worker_([this] { work(); }) {}

MixerClips::~MixerClips() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

MixerClips::Entry& MixerClips::entry(AudioClip clip) {
  if (clip.id >= entries_.size()) entries_.resize(clip.id + 1);
  return entries_[clip.id];
}

MixerClips::Lookup MixerClips::find(AudioClip clip) {
  if (!clip) return {.ready = true};
  Entry& e = entry(clip);
  if (e.state == State::Absent) {
    const std::filesystem::path* file = resources_.file_of(clip);
    if (!file) {
      e.state = State::Ready;  // not a clip of ours: silent
    } else {
      e.state = State::Decoding;
      {
        std::lock_guard lock(mutex_);
        jobs_.push_back({clip.id, *file});
      }
      wake_.notify_one();
    }
  }
  return {.ready = e.state == State::Ready, .samples = e.samples.get()};
}

void MixerClips::hold(AudioClip clip) {
  if (clip) ++entry(clip).holders;
}

void MixerClips::drop(AudioClip clip) {
  if (!clip) return;
  Entry& e = entry(clip);
  // The stamp grows with each drop to zero, so the smallest stamp marks the clip unused for
  // longest.
  if (e.holders > 0 && --e.holders == 0) e.last_dropped = ++drops_;
}

bool MixerClips::collect_decoded() {
  std::vector<Done> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(done_);
  }
  for (Done& d : done) {
    // The entry exists already, since find() made it before queueing the job.
    Entry& e = entries_[d.id];
    e.state = State::Ready;
    if (d.samples) cached_bytes_ += bytes_of(*d.samples);
    e.samples = std::move(d.samples);
    // A clip no voice holds yet is stamped as just dropped, so it does not rank as the oldest.
    if (e.holders == 0) e.last_dropped = ++drops_;
  }
  return !done.empty();
}

void MixerClips::wait_idle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the worker may have taken the last job and still be decoding it.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::unique_ptr<DecodedClip>> MixerClips::take_retired(size_t limit) {
  std::vector<std::unique_ptr<DecodedClip>> retired;
  // Held clips count towards the budget but are passed over. With a budget of 64 MB, 70 cached and
  // unused clips of 4 and 5, both go and 61 remain.
  while (cached_bytes_ > budget_bytes_ && retired.size() < limit) {
    Entry* oldest = nullptr;
    for (Entry& e : entries_) {
      if (e.state == State::Ready && e.samples && e.holders == 0 &&
          (!oldest || e.last_dropped < oldest->last_dropped)) {
        oldest = &e;
      }
    }
    if (!oldest) break;  // everything over budget is in use
    cached_bytes_ -= bytes_of(*oldest->samples);
    retired.push_back(std::move(oldest->samples));
    // Back to Absent, so a later find() decodes the clip again.
    oldest->state = State::Absent;
  }
  return retired;
}

void MixerClips::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Decoding runs unlocked, so the main thread can queue jobs and collect results meanwhile.
    lock.unlock();
    auto decoded = decode_clip(job.file, device_rate_);
    std::unique_ptr<DecodedClip> samples;
    if (decoded) samples = std::make_unique<DecodedClip>(std::move(*decoded));
    else spdlog::warn("audio clip plays silent: {}", decoded.error());
    lock.lock();
    // The result is stored under the same lock that clears busy_, so whoever wait_idle() wakes
    // finds it in the list.
    done_.push_back({job.id, std::move(samples)});
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace velora::platform
