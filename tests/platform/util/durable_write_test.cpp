// Every writer of the program through every injected file-system fault: the
// file is the old one or the new one, whole, both on disk and after a power
// cut at that moment; a write that reported success survives a power cut;
// nothing temporary is left behind once a new start has tidied up.
#include "platform/util/durable_file.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/render/png_writer.hpp"
#include "platform/services/gallery.hpp"
#include "platform/settings/settings_file.hpp"
#include "server/leaderboard/server_key.hpp"
#include "support/faulty_file_system.hpp"
#include "support/images.hpp"
#include "support/served_fixture.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;
using testing_support::every_file_fault;
using testing_support::FaultyFileSystem;
using testing_support::FileFault;

// Keeps a missing file (nullopt) apart from an empty one (""). The two server key rows depend on
// this: the first takes a missing file as its old state, the second takes an empty one.
std::optional<std::string> bytes_of(const fs::path& file) {
  if (!fs::exists(file)) return std::nullopt;
  return testing::read_file(file);
}

// The caller owns the surface and must free it. Every picture gets the same colour, so only its
// size can tell an old one from a new one.
SDL_Surface* picture(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 160, 90, 255));
  return s;
}

// The width of the picture in `bytes`; 0 when they are not a whole picture.
int picture_width(const std::string& bytes) {
  // The final 1 makes SDL_image close the stream itself, even when loading fails. The stream only
  // points into `bytes`, which must stay alive until the load returns.
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  const int w = s ? s->w : 0;
  if (s) SDL_FreeSurface(s);
  return w;
}

// A missing file gets width 0, the same as an unreadable one, so both end as "" as long as neither
// expected width is 0. With 20 and 40, a decoded width of 40 gives "new" and a width of 33 gives
// "".
std::string by_width(const std::optional<std::string>& bytes, int old_width, int new_width) {
  const int w = bytes ? picture_width(*bytes) : 0;
  return w == old_width ? "old" : w == new_width ? "new" : "";
}

// One row of the fault test. `make_old` runs before the fault is in place and `write_new` runs
// under it; `version_of` then judges both the bytes on disk and those left after a power cut.
// `file` is relative to the folder and also serves as the key into the power cut result.
struct Writer {
  const char* name;
  const char* file;
  std::function<void(const fs::path& folder)> make_old;
  std::function<Status(const fs::path& folder)> write_new;
  // "old", "new", or "" for anything else (torn, empty, mixed, missing).
  std::function<std::string(const std::optional<std::string>& bytes)> version_of;
};

// The download row holds `server` by reference, so the fixture must outlive the returned rows. The
// expected bytes are copied into their closure and need no such care.
std::vector<Writer> writers(testing::ServerFixture& server) {
  // Has to equal what the fixture serves at /data.bin, since the download row compares all 307200
  // bytes.
  const std::string download = testing::patterned_bytes(300 * 1024);
  return {
      {"settings", "settings.json",
       [](const fs::path& d) { testing::write_file(d / "settings.json", R"({"music_volume": 0.8, "muted": true})"); },
       [](const fs::path& d) {
         // Starting from the old file carries `muted` over into the new one, which `version_of`
         // checks.
         Settings s = read_settings_file(d / "settings.json");
         s.music_volume = 0.3f;
         return save_player_choices(d / "settings.json", s);
       },
       [](const std::optional<std::string>& b) -> std::string {
         // A missing file becomes an error result, so the single test below covers both missing
         // and unparsable.
         auto s = b ? Settings::parse(*b) : Result<Settings>(Error{"none"});
         // Both versions have `muted` set, so a file that parses but has lost it counts as
         // neither.
         if (!s || !s->muted) return "";
         // The comparison is exact: the volume must come back from the file as the very same
         // float.
         return s->music_volume == 0.8f ? "old" : s->music_volume == 0.3f ? "new" : "";
       }},
      {"download", "nb1.mp3", [](const fs::path& d) { testing::write_file(d / "nb1.mp3", "the song of before"); },
       [&server](const fs::path& d) -> Status {
         HttpClient client(testing::images());
         HttpRequest r = client.get_file(server.url("/data.bin"), d / "nb1.mp3");
         // A request that never finishes counts as a failed write, so the rows after it still run.
         if (!testing::wait_done(client, r)) return Error{"no end"};
         return r.ok() ? Status::success() : Status(Error{r.error()});
       },
       [download](const std::optional<std::string>& b) -> std::string {
         // An empty optional equals no string, so a missing file falls through to "".
         return b == "the song of before" ? "old" : b == download ? "new" : "";
       }},
      {"gallery", "pz1.jpg",
       [](const fs::path& d) {
         SDL_Surface* s = picture(20, 10);
         IMG_SaveJPG(s, (d / "pz1.jpg").c_str(), 90);
         SDL_FreeSurface(s);
       },
       [](const fs::path& d) {
         return write_jpeg(testing::images(), testing::solid_pixels(40, 30, 30, 160, 90), d / "pz1.jpg");
       },
       [](const std::optional<std::string>& b) { return by_width(b, 20, 40); }},
      {"screenshot", "shot.png",
       [](const fs::path& d) {
         SDL_Surface* s = picture(12, 8);
         IMG_SavePNG(s, (d / "shot.png").c_str());
         SDL_FreeSurface(s);
       },
       [](const fs::path& d) {
         SDL_Surface* s = picture(24, 16);
         Status written = write_png(*s, d / "shot.png");
         SDL_FreeSurface(s);
         return written;
       },
       [](const std::optional<std::string>& b) { return by_width(b, 12, 24); }},
      {"server key", kServerKeyFile, [](const fs::path&) {},
       [](const fs::path& d) -> Status {
         auto key = load_or_create_server_key("", d / kServerKeyFile);
         return key ? Status::success() : Status(Error{key.error()});
       },
       [](const std::optional<std::string>& b) -> std::string {
         if (!b) return "old";
         // A key is 64 lowercase hex digits and a newline, 65 bytes in all. The first character
         // outside the digits must then sit at index 64; a shorter run of digits gives a lower
         // index, and 65 digits give npos.
         const bool key = b->size() == 65 && b->back() == '\n' && b->find_first_not_of("0123456789abcdef") == 64;
         return key ? "new" : "";
       }},
      {"server key over an empty one", kServerKeyFile,
       [](const fs::path& d) {
         testing::write_file(d / kServerKeyFile, "");
         fs::permissions(d / kServerKeyFile, fs::perms::owner_read | fs::perms::owner_write);
       },
       [](const fs::path& d) -> Status {
         auto key = load_or_create_server_key("", d / kServerKeyFile);
         return key ? Status::success() : Status(Error{key.error()});
       },
       [](const std::optional<std::string>& b) -> std::string {
         if (b == "") return "old";  // never held a key; the next start makes one
         // Unlike the row above, a missing file is "" here: one existed before the write, so
         // losing it is a failure.
         const bool key = b && b->size() == 65 && b->find_first_not_of("0123456789abcdef") == 64;
         return key ? "new" : "";
       }},
  };
}

// Returns names rather than a count, so a failed comparison prints what was left behind. It looks
// only in the folder itself, not below it.
std::vector<std::string> temporaries_in(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (is_durable_temporary(entry.path().filename().string())) found.push_back(entry.path().filename().string());
  }
  return found;
}

TEST(DurableWrite, EveryWriterLeavesTheOldFileOrTheNewOneWholeThroughEveryFault) {
  testing::ServerFixture server;
  const fs::path base = fs::temp_directory_path() / ("velora-durable-" + std::to_string(::getpid()));
  for (const Writer& w : writers(server)) {
    for (const FileFault fault : every_file_fault()) {
      const std::string what = std::string(w.name) + ", " + testing_support::fault_name(fault);
      const fs::path folder = base / "writes";
      // Each pair of writer and fault starts from nothing, so a file left by the previous fault
      // cannot pass for this one's result.
      fs::remove_all(base);
      fs::create_directories(folder);
      w.make_old(folder);
      FaultyFileSystem faulty(folder, fault);
      // Starts as an error so that only the writer's own answer can count as success.
      Status written = Error{"not run"};
      {
        // The inner block limits the override to the write; the checks below read the real folder.
        FileSystemOverride seam(faulty);
        written = w.write_new(folder);
      }
      const std::string on_disk = w.version_of(bytes_of(folder / w.file));
      // Maps file names to the contents that would remain. A name that is absent means no file,
      // and is judged as nullopt.
      const auto cut = faulty.after_power_cut();
      const auto found = cut.find(w.file);
      const std::string after_cut = w.version_of(found == cut.end() ? std::nullopt
                                                                    : std::optional<std::string>(found->second));

      // Without this, a writer that bypassed the seam would pass every fault untouched.
      if (fault != FileFault::None) EXPECT_TRUE(faulty.struck()) << what << ": every write goes through the seam";
      // Short writes are no failure: the writer has to carry on until all bytes are out. Other
      // faults may end either way, so their status is not checked here.
      if (fault == FileFault::None || fault == FileFault::ShortWrites) {
        EXPECT_TRUE(written) << what << ": " << written.error();
      }
      EXPECT_NE(on_disk, "") << what << ": the file on disk is whole";
      EXPECT_NE(after_cut, "") << what << ": the file after a power cut is whole";
      // The rule runs one way only. A write that reports an error may still have put the new file
      // in place, and that passes.
      if (written) {
        EXPECT_EQ(on_disk, "new") << what << ": a reported write is on disk";
        EXPECT_EQ(after_cut, "new") << what << ": a reported write survives a power cut";
      }
      if (!faulty.crashed()) {
        EXPECT_EQ(temporaries_in(folder), std::vector<std::string>{}) << what << ": a failed write tidies up";
      } else {
        // After a crash the writer cannot clean up, so this plays the next start. It runs under
        // the pid that did the writing, so names with the running process's own pid must count as
        // stale too.
        remove_stale_temporaries(folder, /*recursive=*/false);
        EXPECT_EQ(temporaries_in(folder), std::vector<std::string>{}) << what << ": the next start tidies up";
      }
    }
  }
  fs::remove_all(base);
}

TEST(DurableWrite, TemporariesOfEndedProcessesGoAndOthersStay) {
  const fs::path folder = fs::temp_directory_path() / ("velora-stale-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "below");
  // A pid no process holds: above every pid_max Linux allows.
  const std::string gone = "2147483000";
  const std::string mine = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool stale;
  };
  const std::vector<Case> cases = {
      {"settings.json.tmp-" + gone, true},    // an older version's name
      {"nb3.mp3.tmp-" + gone + "-4", true},   // a download of a killed run
      {"shot.png.tmp-" + mine + "-0", true},  // this process has written nothing yet at its start
      {"below/pz23.jpg.part", true},          // an older version's download
      {"settings.json.tmp-1", false},         // pid 1 is running
      {"settings.json", false},               // not a temporary
      {"notes.tmp-draft", false},             // not ours
      {"below/nb4.mp3", false},
  };
  for (const Case& c : cases) testing::write_file(folder / c.name, "x");
  // Three stale names at the top and one in `below`, which only the recursive pass reaches. A new
  // stale case must raise this number.
  EXPECT_EQ(remove_stale_temporaries(folder, /*recursive=*/true), 4);
  // The count alone could be right with the wrong files gone, so each name is checked as well.
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.stale) << c.name;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velora::platform
