// The audio half of the content generator: song clips, rhythm songs with
// their beat files, and sound effects, all synthesised from the seed.
//
//   packaged/Song/s0.ogg … s43.ogg        a clip of each title of the song table
//   packaged/Beats/nb0time.txt … nb12     tap times of each rhythm song
//   packaged/Sfx/<name>.wav               sound effects (sfx.cpp lists them)
//   served/storage/<bucket>/VeloraBand/ZivoRuvAved/nb0.mp3 … nb12.mp3
//
// The same seed gives the same files, byte for byte (the Ogg streams'
// serials come from their samples, not from libsndfile's clock).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "thread_pool.hpp"

namespace contentgen::audio {

struct Outputs {
  std::filesystem::path packaged;
  std::filesystem::path served;
};

// Rhythm song i is the full-length version of this title of the song table.
inline constexpr std::array<int, 13> kRhythmSongTitles = {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37};

// Where the measures of the music go (music_report.hpp): a Markdown file of
// its own, and a document whose marked section is replaced. Either may be empty.
struct ReportFiles {
  std::filesystem::path report, doc;
};

// Writes every audio file and prints one line per song (style, levels,
// beats). Returns 0 on success, 1 when any file failed (all failures are
// printed).
int generate(const Outputs& out, uint64_t seed, ThreadPool& pool, const ReportFiles& report_files = {});

}  // namespace contentgen::audio
