// Distinctness: how far apart the 44 clips sound, for the generator's report.
//
// Every pair of clips gets a timbre and a melody similarity (similarity.hpp);
// the report gives the largest of each (timbre only across genres, since
// songs of one genre share a band on purpose), the closest pairs, and each
// genre's mean spectral centroid and flatness. The content tests hold the
// clips to at most 0.95 in timbre across genres and 0.6 in melody.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "similarity.hpp"
#include "style.hpp"

namespace contentgen::audio {

inline constexpr double kMaxTimbreAcrossGenres = 0.95;
inline constexpr double kMaxMelody = 0.6;

// `profiles[i]` is the profile of the clip of `styles[i]`. One line each.
std::vector<std::string> distinctness_report(std::span<const SongStyle> styles, std::span<const ClipProfile> profiles);

}  // namespace contentgen::audio
