// The one way the program writes a file that must survive a crash or a power
// cut whole: settings, downloads, gallery pictures, screenshots, the server key.
//
//   if (Status s = write_file_atomically(file, bytes, 0600); !s) …   // all at once
//
//   auto song = DurableFile::create(file);          // or piece by piece, as a
//   song->append(piece); … song->commit();          // download arrives
//
// The bytes go to a temporary file in the same folder ("<name>.tmp-<pid>-<n>"),
// which is synced, renamed over the file, and then the folder is synced, so
// that afterwards, whatever happened and wherever it stopped, the file at
// `file` is the old one or the new one, whole, never a mix or an empty file.
// A failure removes the temporary; one left by a process that was killed is
// removed by remove_stale_temporaries() at the next start, and by the next
// write of the same file. Every call goes through the file-system seam
// (file_system.hpp), where tests inject faults.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

// What a commit does where the file already exists: replace it, or leave it
// (a first-start file that two processes may make at once: the first wins).
enum class WhenPresent { Replace, Keep };

class DurableFile {
 public:
  // A new temporary beside `file` (whose folder must exist), with `mode`.
  static Result<DurableFile> create(const std::filesystem::path& file, mode_t mode = 0644);
  DurableFile(DurableFile&& other) noexcept;
  DurableFile& operator=(DurableFile&& other) noexcept;
  DurableFile(const DurableFile&) = delete;
  DurableFile& operator=(const DurableFile&) = delete;
  // Abandons the file unless it was committed.
  ~DurableFile();

  // Writes all of `bytes` after what came before; short writes are resumed.
  Status append(std::string_view bytes);
  // Syncs the bytes, renames them over the file (or, with Keep, gives them
  // the name only where there is none) and syncs its folder. Once it fails,
  // the file is abandoned; with Keep, an existing file fails it with EEXIST.
  Status commit(WhenPresent present = WhenPresent::Replace);
  // Closes and removes the temporary; the file keeps its old bytes.
  void abandon();

  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  // Bytes appended so far.
  int64_t size() const { return size_; }

 private:
  DurableFile(std::filesystem::path file, std::filesystem::path temporary, int fd);
  Status fail(std::string what);

  std::filesystem::path file_, temporary_;
  int fd_ = -1;
  int64_t size_ = 0;
};

// `bytes` as the whole new content of `file`, with `mode` (a new file's; an
// existing file's mode is replaced too).
Status write_file_atomically(const std::filesystem::path& file, std::string_view bytes, mode_t mode = 0644,
                             WhenPresent present = WhenPresent::Replace);

// Whether `name` is a temporary of a durable write (or a ".part" file of an
// older version's downloads).
bool is_durable_temporary(std::string_view name);

// Removes the temporaries in `folder` (and below it, when `recursive`) that
// no running process is writing: those of processes that ended, and those of
// this one, which at its start has written nothing yet. Gives how many went.
int remove_stale_temporaries(const std::filesystem::path& folder, bool recursive);

}  // namespace velora::platform
