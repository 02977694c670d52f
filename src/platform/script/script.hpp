// Scripts: a text file that drives the running program, one command a line,
// '#' starts a comment. The same scripts serve demos, bug reports and
// integration tests. OBJECT names an object as engine/object_path.hpp says;
// an argument with spaces may be written in double quotes.
//
//   wait SECONDS                 game time; while it stands still (paused), unscaled time
//   frames N
//   wait-until active|inactive OBJECT SECONDS   (limit in real seconds)
//   wait-until scene NAME SECONDS
//   tap OBJECT                   press and release at its centre
//   tap-at X Y                   canvas units, 1080×1920, origin top left
//   hold OBJECT SECONDS  |  hold-at X Y SECONDS
//   down ID X Y  |  move ID X Y  |  up ID X Y
//   key KEY                      a key the game knows, by name ("Escape", "A", "Left",
//                                "Keypad Enter": backend/keys.hpp), pressed and let go
//   hold-key KEY SECONDS         held down that long (game time)
//   type TEXT                    text typed into the focused text field
//   clock SECONDS                advance the wall clock
//   window focus-lost|focus-gained|minimized|restored   a window event (not headless)
//   pause                        the "Paused" card, as a pause key brings it (a game only)
//   list  |  text OBJECT  |  store KEY  |  clipboard  |  scene
//   expect-text OBJECT TEXT  |  expect-active OBJECT  |  expect-inactive OBJECT
//   expect-scene NAME  |  expect-store KEY VALUE
//   shot FILE  |  quit
//
// A failed expectation or a missing object ends the run with exit status 3
// and one line naming the script line; a malformed line exits with 2.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

// The most frames a script's `frames` (or `--frames`) may run: 24 h of them at
// the frame-rate target, so a typo cannot start a run that never ends.
inline constexpr int64_t kMostFramesToRun = int64_t{24} * 3600 * 120;

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

// Every verb a script line may start with, in the order of the verb table.
std::vector<std::string_view> script_verbs();

class Script {
 public:
  static Result<Script> parse(const std::string& text, const std::string& name);
  static Result<Script> load(const std::filesystem::path& file);

  enum class Step { Continue, Finished };
  // Runs commands until one needs frames to pass; call before every frame.
  // Finished once the script has run out or quit.
  Step before_frame(Engine& engine, std::ostream& out);
  // Waits for the screenshots still being written and reports a failed one
  // as its line's failure. Runs by itself when the script finishes; call it
  // when a run ends before the script does.
  void wait_for_shots() { settle_shots(true); }
  // 0 while all went well, 3 after a failed expectation or a missing object.
  int exit_code() const { return exit_code_; }
  const std::string& failure() const { return failure_; }

 private:
  friend class ScriptVerbs;  // the handlers of the verbs (script_verbs.cpp)

  Step advance(Engine& engine, std::ostream& out);
  bool run(const ScriptCommand& c, Engine& engine, std::ostream& out);
  bool waiting(Engine& engine);
  // Game-time waits (wait, hold) end after `seconds` of game time, counting
  // unscaled time for the frames in which game time stood still.
  void wait_game_time(const FrameClock& clock, double seconds);
  bool before_game_time(const FrameClock& clock);
  bool fail(const ScriptCommand& c, const std::string& why);
  // Takes the outcome of written screenshots (of all of them when `wait`).
  void settle_shots(bool wait);

  std::string name_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  int exit_code_ = 0;
  std::string failure_;
  bool finished_ = false;
  // `shot` lines whose PNG a worker is still writing: index of the line, outcome.
  std::vector<std::pair<size_t, std::future<Status>>> shots_;

  // The wait in progress.
  enum class Wait { None, GameTime, Frames, ActiveState, Scene, Release } wait_ = Wait::None;
  double until_time_ = 0;
  double seen_time_ = 0, seen_unscaled_ = 0;  // the clocks when the wait last looked
  uint64_t until_frame_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
  const ScriptCommand* waiting_on_ = nullptr;
  bool want_active_ = true;
  int release_id_ = 0;
  Vec2 release_at_{};
  std::optional<Key> release_key_;  // hold-key: the key to let go
};

}  // namespace velora::platform
