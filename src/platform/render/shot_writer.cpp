/*
 * Reads the renderer's output on the calling thread and hands it as a job to one worker, which
 * writes the PNG and returns the buffer for later shots. A single mutex guards the queue, the
 * spare buffers and the flags, and one condition variable signals every change to both the worker
 * and wait_all().
 */
#include "platform/render/shot_writer.hpp"

#include <string>
#include <system_error>
#include <utility>

#include "platform/render/png_writer.hpp"

namespace velora::platform {

ShotWriter::~ShotWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  changed_.notify_all();
  // The worker drains the queue before it stops: a screenshot asked for is written.
  if (worker_.joinable()) worker_.join();
}

ShotWriter::Frame ShotWriter::take_frame(int w, int h) {
  {
    std::lock_guard lock(mutex_);
    while (!spare_.empty()) {
      // A spare of another size is freed as it is passed over, so after a resize the old buffers
      // do not pile up.
      Frame f = std::move(spare_.back());
      spare_.pop_back();
      if (f->w == w && f->h == h) return f;
    }
  }
  return Frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

std::future<Status> ShotWriter::queue(SDL_Renderer* renderer, const std::filesystem::path& file, Written written) {
  std::promise<Status> outcome;
  std::future<Status> result = outcome.get_future();
  // Failures before queueing end here: `written` runs on the calling thread and the returned
  // future is already ready.
  auto fail = [&](std::string why) {
    Status s = Error{std::move(why)};
    if (written) written(s);
    outcome.set_value(std::move(s));
    return std::move(result);
  };
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return fail(std::string("output size: ") + SDL_GetError());
  Frame frame = take_frame(w, h);
  if (!frame) return fail(SDL_GetError());
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) != 0) {
    std::string why = std::string("reading pixels: ") + SDL_GetError();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(frame));
    return fail(std::move(why));
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(frame), file, std::move(outcome), std::move(written)});
    // The thread starts with the first shot; it waits for this lock before it looks at the queue.
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  changed_.notify_all();
  return result;
}

void ShotWriter::wait_all() {
  std::unique_lock lock(mutex_);
  // The job being written has already left the queue, hence busy_. Calling this from `written`
  // would wait forever, as busy_ clears only after the callback returns.
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ShotWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Encoding runs unlocked, so queue() can add shots meanwhile.
    lock.unlock();

    std::error_code ec;
    if (job.file.has_parent_path()) std::filesystem::create_directories(job.file.parent_path(), ec);
    Status s = write_png(*job.frame, job.file);
    if (job.written) job.written(s);

    lock.lock();
    spare_.push_back(std::move(job.frame));
    busy_ = false;
    // The outcome is set under the lock, after the buffer is back, so that
    // whoever waits on it finds wait_all() already satisfied for this shot.
    job.outcome.set_value(std::move(s));
    changed_.notify_all();
  }
}

}  // namespace velora::platform
