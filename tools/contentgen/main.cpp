// contentgen: makes every packaged and served file of the game from a seed.
//
//   contentgen --out DIR [--seed N] [--threads N] [--contact-sheet FILE] [--listen-sheet FILE]
//              [--music-report FILE] [--music-doc FILE] [--icons DIR]
//
// DIR receives the packaged content, DIR/served what the content server
// serves (docs/content.md lists both); --icons the desktop icon in its theme
// sizes. The same seed gives the same bytes.
#include <malloc.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "output.hpp"
#include "pictures/app_icon.hpp"
#include "pictures/art/backgrounds.hpp"
#include "pictures/art/game_art.hpp"
#include "pictures/art/sprite_art.hpp"
#include "pictures/art/ui_art.hpp"
#include "pictures/contact_sheet.hpp"
#include "pictures/feed_thumbnails.hpp"
#include "pictures/member_pictures.hpp"
#include "pictures/person/look.hpp"
#include "pictures/puzzle_photos.hpp"
#include "pictures/wallpapers.hpp"
#include "rng.hpp"
#include "texts/texts.hpp"
#include "thread_pool.hpp"

#if __has_include("audio/audio.hpp")
#include "audio/audio.hpp"
#include "audio/listen_sheet.hpp"
#define CONTENTGEN_HAS_AUDIO 1
#endif

int main(int argc, char** argv) {
  CLI::App app{"Makes the Velora game's packaged and served content."};
  std::filesystem::path out_dir;
  uint64_t seed = contentgen::kDefaultSeed;
  unsigned threads = 0;
  std::filesystem::path contact_sheet;
  std::filesystem::path icons;
  app.add_option("--out", out_dir, "Folder that receives the content")->required();
  app.add_option("--seed", seed, "Seed of everything drawn and composed");
  app.add_option("--threads", threads, "Worker threads (0: one per usable processor)");
  app.add_option("--contact-sheet", contact_sheet, "Also write a PNG overview of the pictures");
  std::filesystem::path listen_sheet;
  app.add_option("--listen-sheet", listen_sheet,
                 "Also write a WAV of each clip's first 4 s after its spoken number (needs espeak-ng)");
  contentgen::audio::ReportFiles music_report;
  app.add_option("--music-report", music_report.report, "Also write the measures of the music as Markdown");
  app.add_option("--music-doc", music_report.doc,
                 "Also put the measures of the music between the music report markers of this Markdown file");
  app.add_option("--icons", icons, "Also write the desktop icon (PNG sizes and SVG) into this folder");
  CLI11_PARSE(app, argc, argv);
  // Every sound's buffers are megabytes that live for one task. glibc gives
  // each thread a heap of its own, up to eight a processor, and a heap keeps
  // the pages of what was freed in it for its next allocations: with fifteen
  // workers the heaps held 2 GB between them, each at its own high-water
  // mark. Two heaps that every worker shares use the freed buffers again,
  // whoever frees them; big blocks mapped afresh instead (a fixed mmap
  // threshold) cost a tenth more processor time in page faults.
  mallopt(M_ARENA_MAX, 2);

  using namespace contentgen;
  const OutputTree out{out_dir, out_dir / "served"};
  std::error_code ec;
  std::filesystem::create_directories(out.served, ec);
  if (ec) {
    std::fprintf(stderr, "contentgen: cannot create %s: %s\n", out.served.c_str(), ec.message().c_str());
    return 1;
  }

  const auto looks = person::all_looks(seed);
  Failures failures;
  ThreadPool pool(threads);
#ifdef CONTENTGEN_HAS_AUDIO
  // The audio half queues the longest tasks (the rhythm songs), so it goes
  // first, and the many short pictures fill the workers around them.
  int audio_result = 0;
  std::thread audio_half([&] {
    try {
      audio_result = audio::generate({out.packaged, out.served}, seed, pool, music_report);
    } catch (const std::exception& e) {  // a task of either half threw; the pool hands it to one waiter
      failures.record(Error{std::string("a worker failed: ") + e.what()});
    }
  });
#endif
  submit_member_pictures(out, looks, pool, failures);
  submit_puzzle_photos(out, looks, pool, failures);
  submit_wallpapers(out, looks, seed, pool, failures);
  submit_art(out, game_art(), pool, failures);
  submit_art(out, ui_art(), pool, failures);
  submit_art(out, sprite_art(), pool, failures);
  submit_art(out, backgrounds(seed), pool, failures);
  submit_feed_thumbnails(out, looks, pool, failures);
  pool.submit([&] { write_texts(out, failures); });
  // The settings screen's About card names the seed its content was made from.
  pool.submit([&] { failures.record(write_file(out.packaged / "ContentSeed.txt", decimal(seed) + "\n")); });
  if (!icons.empty()) submit_app_icons(icons, pool, failures);
  try {
    pool.wait();
  } catch (const std::exception& e) {
    failures.record(Error{std::string("a worker failed: ") + e.what()});
  }
#ifdef CONTENTGEN_HAS_AUDIO
  audio_half.join();
  if (audio_result != 0) failures.record(Error{"audio generation failed"});
#endif
  failures.record(write_leaderboard_ceilings(out));
  if (!contact_sheet.empty()) failures.record(write_contact_sheet(out, contact_sheet));
#ifdef CONTENTGEN_HAS_AUDIO
  if (!listen_sheet.empty()) {
    const audio::ListenSheet sheet = audio::write_listen_sheet(out.packaged, listen_sheet);
    failures.record(sheet.status);
    if (sheet.skipped)
      std::fprintf(stderr,
                   "contentgen: no listening sheet: espeak-ng, which speaks the clip numbers, is not installed "
                   "(Debian package espeak-ng)\n");
  }
#endif

  const auto problems = failures.messages();
  for (const auto& problem : problems) std::fprintf(stderr, "contentgen: %s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}
