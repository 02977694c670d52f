// Screenshots are written by a worker; these check that a file is complete
// whenever someone may look at it, and that a shot's pixels are its own frame.
#include "platform/render/shot_writer.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/script/script.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

// A screen whose label counts the taps on its button, so frames differ.
HarnessDef counter_screen() {
  HarnessDef def;
  def.screens = [](ScreenTable& t) {
    t.add("Counter", [](Engine& e) {
      Object& root = ui::canvas(e, "Canvas");
      ui::image(root, "Background", Place::fill(), theme::kSkyTop);
      Text& shown = ui::label(root, "Count", Place::center({0, 300}, {600, 200}), "0", type::kTitle);
      Ref<Text> text = &shown;
      ui::button(root, "ClickAdd", Place::center({0, 0}, {400, 150}), "Add", [text] {
        if (text) text->text = std::to_string(std::stoi(text->text) + 1);
      });
    });
  };
  return def;
}

fs::path temp_file(const std::string& name) {
  const fs::path p = fs::path(testing::TempDir()) / ("shot_writer_" + name);
  std::error_code ignored;
  fs::remove(p, ignored);
  return p;
}

// The renderer's current frame, as RGBA.
std::vector<Uint8> frame_pixels(Renderer& r) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r.sdl(), &w, &h);
  std::vector<Uint8> px(static_cast<size_t>(w) * h * 4);
  EXPECT_EQ(SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4), 0);
  return px;
}

// "" when `file` decodes to exactly `want` (alpha aside: a PNG of a frame is RGB).
std::string differs(const fs::path& file, const std::vector<Uint8>& want) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return file.string() + " does not decode: " + IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::string why;
  if (static_cast<size_t>(rgba->w) * rgba->h * 4 != want.size()) {
    why = file.string() + " has another size";
  } else {
    size_t wrong = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      const Uint8* expected = want.data() + static_cast<size_t>(y) * rgba->w * 4;
      for (int i = 0; i < rgba->w * 4; i += 4) {
        wrong += row[i] != expected[i] || row[i + 1] != expected[i + 1] || row[i + 2] != expected[i + 2];
      }
    }
    if (wrong) why = file.string() + ": " + std::to_string(wrong) + " pixels differ from the frame";
  }
  SDL_FreeSurface(rgba);
  return why;
}

// Calls `on_line` with each whole line written, as the line is written.
class LineWatcher : public std::streambuf {
 public:
  explicit LineWatcher(std::function<void(const std::string&)> on_line) : on_line_(std::move(on_line)) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (c == '\n') {
      on_line_(line_);
      line_.clear();
    } else {
      line_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  std::function<void(const std::string&)> on_line_;
  std::string line_;
};

TEST(ShotWriter, AScriptsShotIsCompleteWhenTheNextLinePrintsAndAtTheEnd) {
  Harness h(counter_screen());
  Renderer& r = h.engine().system<Renderer>();
  ASSERT_TRUE(r.open_offscreen(540, 960).ok());
  h.start("Counter");
  h.step();
  const fs::path first = temp_file("first.png"), last = temp_file("last.png");
  auto script = Script::parse(
      "shot " + first.string() + "\nscene\ntap ClickAdd\nframes 2\nshot " + last.string() + "\n", "shots.vscript");
  ASSERT_TRUE(script.ok()) << script.error();

  std::vector<Uint8> first_frame, last_frame;
  std::string seen_at_scene = "the scene line never printed";
  LineWatcher watcher([&](const std::string& line) {
    // Nothing has drawn since the shot on the line before: this is its frame.
    if (line.rfind("scene:", 0) == 0) {
      first_frame = frame_pixels(r);
      seen_at_scene = differs(first, first_frame);
    }
  });
  std::ostream out(&watcher);
  for (int frame = 0; frame < 100; ++frame) {
    const Script::Step step = script->before_frame(h.engine(), out);
    if (step == Script::Step::Finished) {
      // The last line was the shot, so the frame still holds what it took.
      last_frame = frame_pixels(r);
      // Checked at once, with no wait: the run may exit right after this.
      EXPECT_EQ(differs(last, last_frame), "") << "at the end of the script";
      break;
    }
    h.step();
  }
  EXPECT_EQ(script->exit_code(), 0) << script->failure();
  EXPECT_EQ(seen_at_scene, "") << "when the line after the shot printed";
  EXPECT_NE(first_frame, last_frame) << "the tap changed the count between the two shots";
}

TEST(ShotWriter, AFailedWriteFailsTheShotLine) {
  Harness h(counter_screen());
  ASSERT_TRUE(h.engine().system<Renderer>().open_offscreen(54, 96).ok());
  h.start("Counter");
  h.step();
  // A folder that cannot be made, even by root: its parent is a plain file.
  const fs::path blocker = temp_file("blocker");
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  auto script = Script::parse("frames 1\nshot " + (blocker / "shot.png").string() + "\n", "bad.vscript");
  ASSERT_TRUE(script.ok()) << script.error();
  std::ostringstream out;
  for (int frame = 0; frame < 100; ++frame) {
    if (script->before_frame(h.engine(), out) == Script::Step::Finished) break;
    h.step();
  }
  EXPECT_EQ(script->exit_code(), 3);
  EXPECT_NE(script->failure().find("bad.vscript:2:"), std::string::npos) << script->failure();
  EXPECT_NE(script->failure().find("cannot write"), std::string::npos) << script->failure();
}

TEST(ShotWriter, ShotsOfTwoFramesInARowAreBothWrittenWithTheirOwnPixels) {
  Harness h(counter_screen());
  Renderer& r = h.engine().system<Renderer>();
  ASSERT_TRUE(r.open_offscreen(540, 960).ok());
  h.start("Counter");
  h.step();
  std::vector<fs::path> files;
  std::vector<std::vector<Uint8>> frames;
  std::vector<std::future<Status>> outcomes;
  // Three shots so the buffer kept from the first is reused while the others
  // may still be written; no wait between them.
  for (int i = 0; i < 3; ++i) {
    files.push_back(temp_file("row" + std::to_string(i) + ".png"));
    outcomes.push_back(r.queue_screenshot(files.back()));
    frames.push_back(frame_pixels(r));
    h.tap("ClickAdd");
    h.step();
  }
  r.wait_screenshots();
  for (size_t i = 0; i < files.size(); ++i) {
    ASSERT_EQ(outcomes[i].wait_for(std::chrono::seconds(0)), std::future_status::ready) << i;
    EXPECT_TRUE(outcomes[i].get().ok()) << i;
    EXPECT_EQ(differs(files[i], frames[i]), "") << "shot " << i;
  }
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
}

}  // namespace
}  // namespace velora::platform
