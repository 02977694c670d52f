/*
 * Scores every pair of clips, then turns the scores into text: a summary line, up to five closest
 * pairs by timbre and by melody, and a line for each genre that has clips. Styles and profiles are
 * joined purely by index, so both spans need the same length and order. The limits are printed
 * beside the maxima for comparison and do not change the result.
 */
#include "distinctness.hpp"

#include <algorithm>
#include <tuple>

#include "output.hpp"

namespace contentgen::audio {
namespace {

struct Pair {
  double similarity;
  size_t a, b;
};

std::string name(const SongStyle& style) {
  return "s" + decimal(style.index) + " " + std::string(style.title) + " (" + std::string(style.genre->name) + ")";
}

// The `count` most similar pairs, most similar first, as report lines.
void closest(std::vector<Pair> pairs, std::string_view what, size_t count, std::span<const SongStyle> styles,
             std::vector<std::string>& lines) {
  // Swapping the similarities but not the indices sorts scores downwards and ties by clip order:
  // at 0.9 each, pair (0, 2) comes before (0, 3).
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return std::tie(y.similarity, x.a, x.b) < std::tie(x.similarity, y.a, y.b);
  });
  for (size_t i = 0; i < std::min(count, pairs.size()); ++i)
    lines.push_back("  " + std::string(what) + " " + fixed(pairs[i].similarity, 3) + "  " + name(styles[pairs[i].a]) +
                    " / " + name(styles[pairs[i].b]));
}

}  // namespace

std::vector<std::string> distinctness_report(std::span<const SongStyle> styles, std::span<const ClipProfile> profiles) {
  std::vector<Pair> timbre, melody;
  double timbre_sum = 0.0, melody_sum = 0.0;
  for (size_t a = 0; a < profiles.size(); ++a)
    for (size_t b = a + 1; b < profiles.size(); ++b) {
      const double t = timbre_similarity(profiles[a], profiles[b]), m = melody_similarity(profiles[a], profiles[b]);
      // Genres are compared by address. The sum grows together with the list, so the list's size
      // is the right divisor for the mean.
      if (styles[a].genre != styles[b].genre) timbre.push_back({t, a, b}), timbre_sum += t;
      melody.push_back({m, a, b});
      melody_sum += m;
    }
  std::vector<std::string> lines;
  auto top = [](const std::vector<Pair>& pairs) {
    double best = 0.0;
    for (const Pair& p : pairs) best = std::max(best, p.similarity);
    return best;
  };
  // The divisor is at least 1, so with no pairs the means print as 0 rather than 0/0.
  lines.push_back("distinctness of " + decimal(static_cast<long long>(profiles.size())) +
                  " clips: timbre across genres max " + fixed(top(timbre), 3) + " (mean " +
                  fixed(timbre_sum / std::max<size_t>(1, timbre.size()), 3) + ", limit " +
                  fixed(kMaxTimbreAcrossGenres, 2) + "), melody max " + fixed(top(melody), 3) + " (mean " +
                  fixed(melody_sum / std::max<size_t>(1, melody.size()), 3) + ", limit " + fixed(kMaxMelody, 2) + ")");
  closest(timbre, "timbre", 5, styles, lines);
  closest(melody, "melody", 5, styles, lines);
  for (const Genre& genre : genres()) {
    double centroid = 0.0, flatness = 0.0;
    int members = 0;
    for (size_t i = 0; i < styles.size(); ++i)
      if (styles[i].genre == &genre) centroid += profiles[i].centroid_hz, flatness += profiles[i].flatness, ++members;
    // Also keeps the means below from dividing by zero.
    if (members == 0) continue;
    lines.push_back("  " + std::string(genre.name) + ": spectral centroid " + fixed(centroid / members, 0) +
                    " Hz, flatness " + fixed(flatness / members, 3) + " (" + decimal(members) + " clips)");
  }
  return lines;
}

}  // namespace contentgen::audio
