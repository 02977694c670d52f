// Listening sheet: one WAV to audit every clip by ear in about three minutes.
//
// For each clip of `packaged`/Song, in order, a spoken number (espeak-ng)
// and then the clip's first 4 seconds, faded out over the last 50 ms. Made
// on demand (`contentgen --listen-sheet FILE`), never by the build, so the
// build needs no speech synthesiser.
#pragma once

#include <filesystem>

#include "output.hpp"

namespace contentgen::audio {

inline constexpr double kListenSeconds = 4.0;

// `status` fails when there are no clips, one is unreadable or the sheet
// cannot be written. When espeak-ng cannot be run, nothing is written and
// `skipped` is set, so the caller can say why.
struct ListenSheet {
  Status status = Status::success();
  bool skipped = false;
};
ListenSheet write_listen_sheet(const std::filesystem::path& packaged, const std::filesystem::path& file);

}  // namespace contentgen::audio
