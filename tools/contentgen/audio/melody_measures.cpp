/*
 * Turns a style's hook, verse and bridge into sung pitches and reduces them to a few figures. One
 * transposition is worked out from the notes of the three phrases together; the bar comparison,
 * the walk over successive intervals and the final sort then work on the shifted pitches. The
 * ratios fall back to 1.0 when there is nothing to count, so an empty phrase does not drag a
 * figure down.
 */
#include "melody_measures.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "compose.hpp"
#include "voice.hpp"

namespace contentgen::audio {
namespace {

constexpr int kStep = 2, kLeap = 5;

std::vector<int> pitches_of_bar(const Phrase& phrase, int bar, const Scale& scale, int shift) {
  std::vector<int> pitches;
  for (const MelodyNote& note : phrase.notes)
    if (note.bar == bar) pitches.push_back(scale.pitch(note.degree) + shift);
  return pitches;
}

int sign(int x) { return (x > 0) - (x < 0); }

}  // namespace

// For 60 64 67 65 answered by 62 65 69 64, two intervals count: +4 against +3 and +3 against +4.
// Both are kept, giving 1.0; the differing endings are ignored.
double motif_agreement(std::span<const int> first, std::span<const int> answer) {
  // Intervals 0 … n−3 of the first bar: all but the one into its last note.
  const size_t compared = first.size() >= 3 ? first.size() - 2 : (first.size() == 2 ? 1 : 0);
  if (compared == 0) return 1.0;
  size_t kept = 0;
  for (size_t i = 0; i < compared; ++i) {
    // The divisor stays `compared`, so intervals a shorter answer lacks count as not kept.
    if (i + 1 >= answer.size()) break;
    const int a = first[i + 1] - first[i], b = answer[i + 1] - answer[i];
    // The signs must match too: a repeated note answered by a semitone step is not kept.
    if (sign(a) == sign(b) && std::abs(a - b) <= 1) ++kept;
  }
  return static_cast<double>(kept) / static_cast<double>(compared);
}

MelodyMeasures measure_melody(const SongStyle& style) {
  const SongPhrases phrases = song_phrases(style);
  const Scale scale = style.scale();
  const std::vector<const Phrase*> all = {&phrases.hook, &phrases.verse, &phrases.bridge};
  std::vector<int> sung;
  for (const Phrase* phrase : all)
    for (const MelodyNote& note : phrase->notes) sung.push_back(scale.pitch(note.degree));
  // A constant shift cancels out of intervals and range; only centre and top depend on it.
  const int shift = singer_shift(*style.singer, sung);

  MelodyMeasures out;
  out.motif_agreement = 1.0;
  for (const Phrase* phrase : {&phrases.hook, &phrases.verse})
    out.motif_agreement = std::min(out.motif_agreement, motif_agreement(pitches_of_bar(*phrase, 0, scale, shift),
                                                                        pitches_of_bar(*phrase, 2, scale, shift)));
  size_t intervals = 0, steps = 0, leaps = 0, resolved = 0;
  for (const Phrase* phrase : all) {
    std::vector<int> line;
    for (const MelodyNote& note : phrase->notes) line.push_back(scale.pitch(note.degree) + shift);
    if (line.empty()) continue;
    out.range = std::max(out.range,
                         *std::max_element(line.begin(), line.end()) - *std::min_element(line.begin(), line.end()));
    for (size_t i = 1; i < line.size(); ++i) {
      const int move = line[i] - line[i - 1];
      ++intervals;
      if (std::abs(move) <= kStep) ++steps;
      if (std::abs(move) < kLeap) continue;
      ++leaps;
      // A leap into a phrase's last note has nothing after it, so it counts as a leap but not as
      // resolved.
      if (i + 1 < line.size()) {
        const int next = line[i + 1] - line[i];
        if (sign(next) == -sign(move) && std::abs(next) <= kStep) ++resolved;
      }
    }
  }
  out.step_share = intervals ? static_cast<double>(steps) / static_cast<double>(intervals) : 1.0;
  out.resolved_leaps = leaps ? static_cast<double>(resolved) / static_cast<double>(leaps) : 1.0;
  for (int& pitch : sung) pitch += shift;
  std::sort(sung.begin(), sung.end());
  if (!sung.empty()) out.centre = sung[sung.size() / 2], out.top = sung.back();
  return out;
}

}  // namespace contentgen::audio
