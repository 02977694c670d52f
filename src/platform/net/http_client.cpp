/*
 * Runs HTTP and local-file transfers on one worker thread over a libcurl multi handle and hands
 * the results back to the main thread. A request that is not refused becomes a shared
 * HttpTransfer: submit() records it in active_ and queues it in the worker's inbox, run() drives
 * it as a Job, and finish() judges, decodes or commits it before moving it to the outbox. drain()
 * then publishes the worker's result fields in the main-thread fields that HttpRequest reads. One
 * mutex guards both queues; while a transfer runs, only its atomics may be touched from both
 * threads.
 */
#include "platform/net/http_client.hpp"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <list>

#include "platform/util/durable_file.hpp"
#include "platform/util/url.hpp"

namespace velora::platform {

namespace detail {
enum class HttpKind { Text, Image, File };

// Owned jointly by the HttpRequest, the client's active_ list and the worker, so dropping the
// request leaves the worker with a valid object. The fields down to `check` must be set before the
// transfer is queued, since the worker reads them without a lock.
struct HttpTransfer {
  HttpKind kind = HttpKind::Text;
  std::string url;
  std::filesystem::path destination;               // File only
  int64_t expected_bytes = -1;                     // File only; -1 when unknown
  bool local = false;                              // a file of ours read by path: file: only, never the network
  std::optional<std::string> post_body;            // a POST of this body (Text only)
  std::vector<std::string> request_headers;        // "Name: value"
  int64_t max_bytes = 0;                           // 0: the client's limit
  std::function<std::any(std::string_view)> read;  // Text only: the body's reader
  FileCheck check;                                 // File only

  // Shared with the worker while the transfer runs.
  std::atomic<bool> cancelled{false};
  std::atomic<int64_t> received{0};
  std::atomic<int64_t> total{-1};

  // Written by the worker before it hands the transfer back; read by the
  // main thread after (the hand-over queue's lock orders the two).
  bool succeeded = false;
  bool result_undecodable = false;
  long result_status = 0;
  std::string result_error;
  // `body` and `reply` have no main-thread copy: HttpRequest reads them in place, which works only
  // because ok() turns true in drain(), after the worker has let go of the transfer.
  std::string body;
  std::any reply;  // what `read` made of the body
  Pixels pixels;

  // Main thread only.
  HttpState state = HttpState::Pending;
  bool undecodable = false;
  long status = 0;
  std::string error;
  // Snapshots of the two atomics, taken by drain(), so that progress holds still between drains
  // while the worker keeps counting.
  int64_t seen_received = 0;
  int64_t seen_total = -1;
  RuntimeImage image;
};
}  // namespace detail

using detail::HttpKind;
using detail::HttpTransfer;

namespace {
// The accessors return references, so an empty or unfinished request needs a string that outlives
// the call.
const std::string kNoText;
// Larger reads than libcurl's 16 KiB default: fewer wake-ups of the worker
// per megabyte on fast links, and still small beside a photo.
constexpr long kReceiveBuffer = 256 * 1024;

void init_libraries_once() {
  // curl_global_init may not race with the worker, so it runs here, on the
  // main thread, before the worker starts.
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

}  // namespace

// The result is a copy, and the worker keeps its own const copy in turn: settings changed later do
// not reach a client already built.
HttpLimits HttpLimits::from(const Settings& s) {
  HttpLimits l;
  l.connect_timeout = s.net_connect_timeout;
  l.timeout = s.net_timeout;
  l.low_speed_bytes = s.net_low_speed_bytes;
  l.low_speed_time = s.net_low_speed_time;
  l.max_bytes = s.net_max_bytes;
  l.max_redirects = s.net_max_redirects;
  return l;
}

// ---------------------------------------------------------------- worker

struct HttpClient::Worker {
  // The worker's private side of a transfer. `easy` stays null when setup fails before a handle is
  // made, and finish() relies on that to know there is nothing to ask libcurl.
  struct Job {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::optional<DurableFile> file;
    int64_t received = 0;
    int64_t max_bytes = 0;
    curl_slist* headers = nullptr;
    bool too_large = false;
    bool retried = false;  // sent again once on a fresh connection
    std::string write_error;
    char curl_error[CURL_ERROR_SIZE] = {};
  };

  // The thread starts in the body, not in the initialiser list, because run() uses the mutex, the
  // job list and the queues, which are declared after `thread` and would not be constructed yet.
  Worker(const ImageCodec& images, const HttpLimits& limits) : images(images), limits(limits) {
    multi = curl_multi_init();
    thread = std::thread([this] { run(); });
  }

  // The order matters: the flag is set under the lock, the wake-up cuts short a poll that could
  // last a second, and the multi handle is freed only after the join, once run() has detached
  // every easy handle from it.
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  // Called from the main thread; curl_multi_wakeup is the one multi call made here because libcurl
  // allows it from another thread while the worker polls.
  void submit(std::shared_ptr<HttpTransfer> transfer) {
    {
      std::lock_guard lock(mutex);
      inbox.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi);
  }

  // `out` must come in empty: the swap leaves its old contents in the outbox, where they would be
  // delivered again. drain() clears its vector for this reason, and the two buffers keep trading
  // their storage.
  void take_finished(std::vector<std::shared_ptr<HttpTransfer>>& out) {
    std::lock_guard lock(mutex);
    out.swap(outbox);
  }

  size_t finished() {
    std::lock_guard lock(mutex);
    return outbox.size();
  }

  // Each pass takes new requests, ends cancelled ones, lets libcurl move data, and collects what
  // it completed. A request cancelled while still in the inbox is started and finished within the
  // same pass, before curl_multi_perform can send anything for it.
  void run() {
    std::vector<std::shared_ptr<HttpTransfer>> arrived;
    while (true) {
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        arrived.swap(inbox);
      }
      for (auto& t : arrived) start(std::move(t));
      arrived.clear();
      for (auto it = jobs.begin(); it != jobs.end();) {
        // finish() may erase the job, so the next position is taken first.
        auto next = std::next(it);
        if (it->transfer->cancelled) finish(it, CURLE_ABORTED_BY_CALLBACK);
        it = next;
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* job = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
        // The result is copied out because finish() may remove the handle from the multi, after
        // which `msg` is no longer valid.
        const CURLcode rc = msg->data.result;
        auto it = std::find_if(jobs.begin(), jobs.end(), [job](const Job& j) { return &j == job; });
        if (it != jobs.end()) finish(it, rc);
      }
      // Wakes for socket activity, a new request, or now and then to notice cancels.
      curl_multi_poll(multi, nullptr, 0, jobs.empty() ? 1000 : 50, nullptr);
    }
    while (!jobs.empty()) finish(jobs.begin(), CURLE_ABORTED_BY_CALLBACK);
    // Called on the worker itself, once no job is left that could decode a picture on this thread.
    images.end_thread();
  }

  // Sets the transfer up and adds it to the multi handle; no network I/O happens until the next
  // curl_multi_perform. The Job goes into the list first, since libcurl is given its address.
  void start(std::shared_ptr<HttpTransfer> transfer) {
    jobs.emplace_back();
    auto it = std::prev(jobs.end());
    Job& job = *it;
    job.transfer = std::move(transfer);
    HttpTransfer& t = *job.transfer;
    // A request can lower the client's cap but not raise it: 65536 under a limit of 67108864 gives
    // 65536, while 0 gives the client's limit.
    job.max_bytes = t.max_bytes > 0 ? std::min(t.max_bytes, limits.max_bytes) : limits.max_bytes;
    if (t.kind == HttpKind::File) {
      // The temporary file is opened before any request is made, so a destination that cannot be
      // written faults without touching the network.
      auto file = DurableFile::create(t.destination);
      if (!file) {
        job.write_error = file.error();
        finish(it, CURLE_WRITE_ERROR);
        return;
      }
      job.file = std::move(*file);
    }
    CURL* e = job.easy = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.curl_error);
    // Keeps libcurl from using signals for its timeouts, which does not go with a program of
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The `local` flag, not the address, opens the file scheme, and a redirect can never lead to
    // it.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, t.local ? "file" : "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.max_redirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Makes libcurl fail a status of 400 or more instead of delivering its body, so an error page
    // does not end up in a file or a text reply.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout * 1000));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits.low_speed_bytes));
    // The cast drops fractions, and libcurl takes 0 as "no low-speed check": a setting of 0.5
    // would become 0, so it is raised to 1 second.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(limits.low_speed_time)));
    // Stops a reply whose announced length is over the cap. A length that is not announced is
    // caught by on_body as the bytes arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.max_bytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "velora/" VELORA_VERSION);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    for (const std::string& h : t.request_headers) job.headers = curl_slist_append(job.headers, h.c_str());
    if (job.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    if (t.post_body) {
      // A redirected POST would silently turn into a GET: a redirect is a fault here.
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
      // libcurl keeps this pointer without copying the bytes; the body lives in the transfer,
      // which the job holds until after the handle is cleaned up.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.post_body->data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.post_body->size()));
    }
    curl_multi_add_handle(multi, e);
  }

  // libcurl's write callback, on the worker inside curl_multi_perform. Returning less than
  // `length` aborts the transfer with a write error, so the cause is noted in the job first, or is
  // the cancel flag, for fault_of to report in place of libcurl's general message.
  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    Job& job = *static_cast<Job*>(user);
    HttpTransfer& t = *job.transfer;
    const size_t length = size * count;
    if (t.cancelled) return 0;
    // Tested before anything is stored: with a cap of 65536 and 65000 bytes received, a chunk of
    // 536 is accepted and one of 1000 is refused whole.
    if (job.received + static_cast<int64_t>(length) > job.max_bytes) {
      job.too_large = true;
      return 0;
    }
    if (t.kind == HttpKind::File) {
      if (Status written = job.file->append(std::string_view(data, length)); !written) {
        job.write_error = written.error();
        return 0;
      }
    }
    if (t.total < 0) {
      // The length is known only once the headers are in, so it is asked for here; libcurl answers
      // -1 when the reply gave none, and `total` then stays negative.
      curl_off_t announced = -1;
      curl_easy_getinfo(job.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (announced >= 0) {
        t.total = announced;
        // One allocation instead of a doubling series (the cap bounds it).
        if (t.kind != HttpKind::File) t.body.reserve(static_cast<size_t>(std::min<int64_t>(announced, job.max_bytes)));
      }
    }
    if (t.kind != HttpKind::File) t.body.append(data, length);
    job.received += static_cast<int64_t>(length);
    t.received = job.received;
    return length;
  }

  // Why the transfer failed; empty when it succeeded.
  std::string fault_of(Job& job, CURLcode rc, long status) {
    HttpTransfer& t = *job.transfer;
    if (t.cancelled) return "cancelled";
    if (job.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
      return "the reply is larger than the limit of " + std::to_string(job.max_bytes) + " bytes";
    }
    if (!job.write_error.empty()) return job.write_error;
    if (rc == CURLE_HTTP_RETURNED_ERROR) return "HTTP " + std::to_string(status);
    if (rc != CURLE_OK) {
      std::string reason = curl_easy_strerror(rc);
      if (job.curl_error[0]) reason += std::string(": ") + job.curl_error;
      return reason;
    }
    const char* scheme = nullptr;
    curl_easy_getinfo(job.easy, CURLINFO_SCHEME, &scheme);
    const bool web = scheme && (std::strcmp(scheme, "HTTP") == 0 || std::strcmp(scheme, "HTTPS") == 0);
    if (web && (status < 200 || status >= 300)) return "HTTP " + std::to_string(status);
    const int64_t total = t.total;
    if (total >= 0 && job.received != total) {
      return "received " + std::to_string(job.received) + " of " + std::to_string(total) + " bytes";
    }
    if (web && t.kind == HttpKind::File) return incomplete_file(job);
    return {};
  }

  // A file download is whole only when something gives its length and the
  // body matches it; the reason it may not be whole, empty when it is.
  static std::string incomplete_file(Job& job) {
    // Expects fault_of to have compared the bytes received with an announced length already. With
    // 5000 expected, an announced 4800 faults; with no announcement, receiving exactly 5000 is
    // enough. With neither figure, only a chunked ending proves the file whole.
    const HttpTransfer& t = *job.transfer;
    if (t.expected_bytes >= 0 && t.total >= 0 && t.total != t.expected_bytes) {
      return "the reply announces " + std::to_string(t.total) + " bytes where " + std::to_string(t.expected_bytes) +
             " were expected";
    }
    if (t.expected_bytes >= 0 && job.received != t.expected_bytes) {
      return "received " + std::to_string(job.received) + " of " + std::to_string(t.expected_bytes) + " bytes";
    }
    if (t.expected_bytes < 0 && t.total < 0 && !ended_chunked(job.easy)) {
      return "the reply gave no length, so the " + std::to_string(job.received) + " bytes received may be cut short";
    }
    return {};
  }

  // Whether the last reply was chunked: libcurl fails a chunked body that
  // stops before its final chunk, so one that completed ended properly.
  static bool ended_chunked(CURL* easy) {
    curl_header* header = nullptr;
    // The -1 asks for the header of the last request, so after redirects the final reply is judged
    // and not one that led to it.
    if (curl_easy_header(easy, "Transfer-Encoding", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return false;
    std::string_view codings = header->value;
    while (!codings.empty() && (codings.back() == ' ' || codings.back() == '\t')) codings.remove_suffix(1);
    constexpr std::string_view kChunked = "chunked";
    if (codings.size() < kChunked.size()) return false;
    // Codings are listed in the order applied, with chunked last, so only the end is compared,
    // ignoring case: "gzip, Chunked" matches by its last seven characters.
    const auto last = codings.substr(codings.size() - kChunked.size());
    return std::equal(last.begin(), last.end(), kChunked.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  }

  // Checks the finished download and gives it its name; the reason on failure.
  static std::string commit_file(Job& job) {
    // The check sees the temporary path, because after commit() a bad file would already bear its
    // final name. On a refusal commit() is not called, and finish() then abandons the file.
    if (job.transfer->check) {
      if (std::string wrong = job.transfer->check(job.file->temporary()); !wrong.empty()) return wrong;
    }
    Status committed = job.file->commit();
    return committed ? std::string() : committed.error();
  }

  // A connection the server closed before a byte of the reply (a kept-alive
  // one it let go while idle, or one that made way for others under a flood)
  // says nothing about the request: a GET, which changes nothing, goes again once on a fresh
  // connection, as browsers do. A POST is never sent twice by itself.
  bool retry_on_a_fresh_connection(Job& job, CURLcode rc) {
    // Returns true when the job has been sent again, in which case finish() must leave it in the
    // list. `retried` limits this to one extra attempt, and an error code other than these three
    // is final.
    const HttpTransfer& t = *job.transfer;
    if (job.retried || t.post_body || t.local || t.cancelled || job.received > 0) return false;
    if (rc != CURLE_GOT_NOTHING && rc != CURLE_RECV_ERROR && rc != CURLE_SEND_ERROR) return false;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    // A status means that reply headers did arrive, so the server has answered and the request is
    // not repeated.
    if (status != 0) return false;
    job.retried = true;
    // Otherwise the first attempt's message could be appended to the fault of the second.
    job.curl_error[0] = '\0';
    // A completed easy handle starts over only when it is removed and added again. The Job stays
    // where it is, so the pointers libcurl holds to it remain good.
    curl_multi_remove_handle(multi, job.easy);
    curl_easy_setopt(job.easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_multi_add_handle(multi, job.easy);
    spdlog::debug("http: {} got no reply on a kept-alive connection; asking again on a fresh one", t.url);
    return true;
  }

  // Ends a job: finds the fault, processes the body if there is none, frees libcurl's objects and
  // hands the transfer over. Except after a retry, `it` is no longer valid on return. At shutdown
  // the aborted code is not one that retries, so each call removes a job and the closing loop in
  // run() ends.
  void finish(std::list<Job>::iterator it, CURLcode rc) {
    Job& job = *it;
    HttpTransfer& t = *job.transfer;
    if (job.easy && retry_on_a_fresh_connection(job, rc)) return;
    long status = 0;
    std::string fault;
    if (job.easy) {
      curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
      fault = fault_of(job, rc, status);
    } else {
      fault = job.write_error;
    }
    if (fault.empty() && t.kind == HttpKind::Text && t.read) {
      // The reader runs on the worker and must not throw, as nothing up to the thread's entry
      // catches. Swapping with an empty string gives the memory back, where clear() would keep the
      // capacity for as long as the request lives.
      t.reply = t.read(t.body);
      std::string().swap(t.body);
    }
    if (fault.empty() && t.kind == HttpKind::Image) {
      if (Result<Pixels> decoded = images.decode(t.body)) {
        t.pixels = std::move(*decoded);
      } else {
        fault = "the image does not decode: " + decoded.error();
        // Set apart from other faults because here the bytes arrived and only their content was
        // wrong.
        t.result_undecodable = true;
      }
      std::string().swap(t.body);
    }
    if (t.kind == HttpKind::File) {
      if (fault.empty() && job.file) fault = commit_file(job);
      job.file.reset();  // a file not committed is abandoned
    }
    t.result_status = status;
    t.succeeded = fault.empty();
    t.result_error = std::move(fault);
    if (job.easy) {
      curl_multi_remove_handle(multi, job.easy);
      curl_easy_cleanup(job.easy);
    }
    // Freed after the easy handle, which refers to the list without copying it.
    curl_slist_free_all(job.headers);
    {
      std::lock_guard lock(mutex);
      // The last touch of the transfer: every result field must be written before this, since the
      // main thread may take it as soon as the lock is released.
      outbox.push_back(std::move(job.transfer));
    }
    jobs.erase(it);
  }

  const ImageCodec& images;
  const HttpLimits limits;
  CURLM* multi = nullptr;
  std::thread thread;
  std::list<Job> jobs;  // worker thread only; stable addresses for CURLOPT_PRIVATE
  std::mutex mutex;     // guards the three below
  bool stopping = false;
  std::vector<std::shared_ptr<HttpTransfer>> inbox, outbox;
};

// ---------------------------------------------------------------- requests

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  // Without this test a self-move would cancel the request. Otherwise the transfer being replaced
  // is cancelled if still pending, as if it had been dropped.
  if (this != &other) {
    cancel();
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

// A moved-from request holds no transfer, so cancel() does nothing there; a finished one is left
// as it is.
HttpRequest::~HttpRequest() { cancel(); }

HttpState HttpRequest::state() const { return transfer_ ? transfer_->state : HttpState::Pending; }
long HttpRequest::status() const { return transfer_ ? transfer_->status : 0; }
const std::string& HttpRequest::error() const { return transfer_ ? transfer_->error : kNoText; }
bool HttpRequest::undecodable() const { return transfer_ && transfer_->undecodable; }
const std::string& HttpRequest::text() const { return ok() ? transfer_->body : kNoText; }
const std::any& HttpRequest::reply_value() const {
  static const std::any kNone;
  return transfer_ ? transfer_->reply : kNone;
}
RuntimeImage HttpRequest::take_image() { return ok() ? std::move(transfer_->image) : RuntimeImage{}; }
int64_t HttpRequest::bytes_received() const { return transfer_ ? transfer_->seen_received : 0; }

std::optional<int64_t> HttpRequest::total_bytes() const {
  if (!transfer_ || transfer_->seen_total < 0) return std::nullopt;
  return transfer_->seen_total;
}

float HttpRequest::progress() const {
  // Asked first, so that a completed request shows 1 even if its length was never announced. While
  // pending, 512 of 2048 bytes gives 0.25, and a total of 0 gives 0 without dividing.
  if (ok()) return 1;
  const auto total = total_bytes();
  if (!total || *total <= 0) return 0;
  return std::clamp(static_cast<float>(bytes_received()) / static_cast<float>(*total), 0.f, 1.f);
}

// Takes effect at once for the caller, while the worker sees the flag at its next chunk or pass.
// Since the state is no longer Pending, drain() keeps "cancelled" even if the worker reports
// another outcome later.
void HttpRequest::cancel() {
  if (!transfer_ || transfer_->state != HttpState::Pending) return;
  transfer_->cancelled = true;
  transfer_->state = HttpState::Faulted;
  transfer_->error = "cancelled";
}

// ---------------------------------------------------------------- client

HttpClient::HttpClient(const ImageCodec& images, HttpLimits limits) : images_(images), limits_(limits) {
  // Must come before the Worker, whose constructor makes a multi handle and starts the thread.
  init_libraries_once();
  worker_ = std::make_unique<Worker>(images_, limits_);
}

HttpClient::~HttpClient() {
  // Raised before the join so that running transfers stop at their next chunk. The reset waits for
  // the worker to end, so no reader, check or decode runs once the client is gone.
  for (auto& t : active_) t->cancelled = true;
  worker_.reset();
}

namespace {
std::shared_ptr<HttpTransfer> make_transfer(HttpKind kind, std::string url, std::filesystem::path destination = {},
                                            std::optional<int64_t> expected_bytes = std::nullopt) {
  auto t = std::make_shared<HttpTransfer>();
  t->kind = kind;
  t->url = std::move(url);
  t->destination = std::move(destination);
  // -1 stands for "size unknown" from here on, so a real size of 0 stays distinct from it.
  t->expected_bytes = expected_bytes.value_or(-1);
  return t;
}

std::shared_ptr<HttpTransfer> make_text_transfer(std::string url, TextReply reply) {
  auto t = make_transfer(HttpKind::Text, std::move(url));
  t->max_bytes = reply.max_bytes;
  t->read = std::move(reply.read);
  return t;
}
}  // namespace

HttpRequest HttpClient::get_text(std::string url, TextReply reply) {
  return submit(make_text_transfer(std::move(url), std::move(reply)));
}
HttpRequest HttpClient::get_image(std::string url) { return submit(make_transfer(HttpKind::Image, std::move(url))); }
HttpRequest HttpClient::read_text(const std::filesystem::path& file) {
  return submit(make_transfer(HttpKind::Text, file_address(file)), /*local=*/true);
}
HttpRequest HttpClient::read_image(const std::filesystem::path& file) {
  return submit(make_transfer(HttpKind::Image, file_address(file)), /*local=*/true);
}
HttpRequest HttpClient::get_file(std::string url, std::filesystem::path destination,
                                 std::optional<int64_t> expected_bytes, FileCheck check) {
  auto t = make_transfer(HttpKind::File, std::move(url), std::move(destination), expected_bytes);
  t->check = std::move(check);
  return submit(std::move(t));
}

HttpRequest HttpClient::post_text(std::string url, std::string body, std::vector<std::string> headers,
                                  TextReply reply) {
  auto t = make_text_transfer(std::move(url), std::move(reply));
  t->post_body = std::move(body);
  t->request_headers = std::move(headers);
  return submit(std::move(t));
}

// The one gate to the worker. `local` is true only for read_text and read_image, which build the
// address from a path; an address given by a caller must pass the web test.
HttpRequest HttpClient::submit(std::shared_ptr<HttpTransfer> t, bool local) {
  std::string refusal;
  // Offline first: without a content server an address keeps its {server}
  // token, and "offline" is what happened, not a malformed address.
  if (!local && offline_) refusal = "offline: no network";
  else if (!local && !is_web_fetchable(t->url)) refusal = "not an http or https address: " + t->url;
  // Set before queueing, as start() picks the allowed schemes from it.
  t->local = local;
  if (!refusal.empty()) {
    // Faulted at once, before any I/O, exactly like an unreachable host.
    t->state = HttpState::Faulted;
    t->error = std::move(refusal);
    // A refused transfer never enters active_, so pending() does not count it and drain() never
    // meets it; its state is final when the caller gets it.
    return HttpRequest(std::move(t));
  }
  active_.push_back(t);
  worker_->submit(t);
  return HttpRequest(std::move(t));
}

size_t HttpClient::awaiting_delivery() const { return worker_->finished(); }

void HttpClient::drain() {
  worker_->take_finished(delivered_);
  for (auto& t : delivered_) {
    // Skips requests cancelled since they were sent: their state and error are already final.
    if (t->state == HttpState::Pending) {
      t->state = t->succeeded ? HttpState::Completed : HttpState::Faulted;
      t->undecodable = t->result_undecodable;
      t->status = t->result_status;
      t->error = std::move(t->result_error);
    }
    t->seen_received = t->received;
    t->seen_total = t->total;
    // The pixels are moved out of the transfer, so the decoded picture is held in one place only.
    if (t->pixels) t->image = RuntimeImage::adopt(std::exchange(t->pixels, {}));
    std::erase(active_, t);
  }
  delivered_.clear();
  // Those still running get fresh progress figures only; their result fields still belong to the
  // worker.
  for (auto& t : active_) {
    t->seen_received = t->received;
    t->seen_total = t->total;
  }
}

}  // namespace velora::platform
