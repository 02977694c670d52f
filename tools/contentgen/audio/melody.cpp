#include "melody.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentgen::audio {
namespace {

struct Onset {
  int step, length;
};

struct Motif {
  std::vector<Onset> rhythm;
  std::vector<int> moves;  // scale steps from the previous note, one per onset after the first
  int start_offset = 0;    // where the first note lies relative to the last one
};

// Strong steps draw onsets, weak sixteenths rarely do: pop rhythm.
std::vector<Onset> make_rhythm(Rng& rng, int steps, int count, bool pickup) {
  std::vector<double> weight(static_cast<size_t>(steps));
  for (int s = 0; s < steps; ++s) weight[static_cast<size_t>(s)] = (s % 4 == 0) ? 1.0 : (s % 2 == 0) ? 0.65 : 0.14;
  std::vector<int> chosen;
  chosen.push_back(pickup ? 2 : 0);
  weight[static_cast<size_t>(chosen[0])] = 0.0;
  if (pickup) weight[0] = 0.0;
  count = std::min(count, steps / 2);
  while (static_cast<int>(chosen.size()) < count) {
    double total = 0.0;
    for (double w : weight) total += w;
    double draw = rng.uniform(0.0, total);
    size_t s = 0;
    while (s + 1 < weight.size() && draw >= weight[s]) draw -= weight[s++];
    chosen.push_back(static_cast<int>(s));
    weight[s] = 0.0;
    // Neighbours of a chosen sixteenth get less likely: no clusters.
    if (s > 0) weight[s - 1] *= 0.4;
    if (s + 1 < weight.size()) weight[s + 1] *= 0.4;
  }
  std::sort(chosen.begin(), chosen.end());
  std::vector<Onset> rhythm;
  for (size_t i = 0; i < chosen.size(); ++i) {
    int next = i + 1 < chosen.size() ? chosen[i + 1] : steps;
    int gap = next - chosen[i];
    // The last note of a bar leaves a breath before the next bar.
    int length = (i + 1 == chosen.size()) ? std::max(1, gap - 1) : (gap >= 4 ? gap - 1 : gap);
    rhythm.push_back({chosen[i], length});
  }
  return rhythm;
}

std::vector<int> make_contour(Rng& rng, size_t count) {
  enum Shape { Rising, Falling, Arch, Valley, Zigzag };
  Shape shape = static_cast<Shape>(rng.between(0, 4));
  std::vector<int> moves;
  for (size_t i = 1; i < count; ++i) {
    double at = static_cast<double>(i) / static_cast<double>(count);
    int direction = 1;
    switch (shape) {
      case Rising:
        direction = 1;
        break;
      case Falling:
        direction = -1;
        break;
      case Arch:
        direction = at < 0.5 ? 1 : -1;
        break;
      case Valley:
        direction = at < 0.5 ? -1 : 1;
        break;
      case Zigzag:
        direction = (i % 2) ? 1 : -1;
        break;
    }
    if (rng.chance(0.25)) direction = -direction;
    static constexpr std::array<int, 10> kSizes = {0, 1, 1, 1, 1, 2, 2, 2, 3, 4};
    moves.push_back(direction * kSizes[static_cast<size_t>(rng.between(0, static_cast<int>(kSizes.size()) - 1))]);
  }
  return moves;
}

Motif make_motif(Rng& rng, int steps, int count, bool pickup) {
  Motif motif;
  motif.rhythm = make_rhythm(rng, steps, count, pickup);
  motif.moves = make_contour(rng, motif.rhythm.size());
  motif.start_offset = rng.between(-2, 2);
  return motif;
}

// The cadence bar: the motif's first half, then a long note from mid-bar.
Motif cadence_of(const Motif& motif, int steps) {
  Motif cadence;
  int half = steps / 2;
  for (size_t i = 0; i < motif.rhythm.size() && motif.rhythm[i].step < half; ++i) {
    cadence.rhythm.push_back({motif.rhythm[i].step, std::min(motif.rhythm[i].length, half - motif.rhythm[i].step)});
    if (i > 0) cadence.moves.push_back(motif.moves[i - 1]);
  }
  cadence.moves.push_back(cadence.rhythm.empty() ? 0 : -1);
  cadence.rhythm.push_back({half, half - 1});
  cadence.start_offset = motif.start_offset;
  return cadence;
}

// The chord tone (root, third or fifth of `root`) nearest in pitch to a
// degree, staying inside low … high when one is near.
int nearest_chord_tone(const Scale& scale, int degree, int root, int low, int high) {
  int best = degree, best_distance = 1 << 30;
  for (int candidate = degree - 4; candidate <= degree + 4; ++candidate) {
    int relative = wrap(candidate - root, 7);
    if (relative != 0 && relative != 2 && relative != 4) continue;
    if (!scale.tuneful(candidate)) continue;
    int distance = std::abs(scale.pitch(candidate) - scale.pitch(degree));
    if (candidate < low || candidate > high) distance += 12;
    if (distance < best_distance) best = candidate, best_distance = distance;
  }
  return best;
}

class Realiser {
 public:
  Realiser(const SongStyle& style, int low, int high, int start)
      : scale_(style.scale()), low_(low), high_(high), previous_(start) {}

  // Realises one bar of a motif over the chord on `root`; `home` puts the
  // last note on the tonic chord (a closing cadence).
  void bar(const Motif& motif, int bar, int root, bool home, Phrase& phrase, Rng& rng) {
    for (size_t i = 0; i < motif.rhythm.size(); ++i) {
      const Onset& onset = motif.rhythm[i];
      bool last = i + 1 == motif.rhythm.size();
      int wanted = (i == 0) ? previous_ + motif.start_offset : previous_ + motif.moves[i - 1];
      if (wanted > high_ || wanted < low_) wanted = 2 * previous_ - wanted;  // turn back at the edges
      wanted = std::clamp(wanted, low_, high_);
      int degree = wanted;
      if (last && home) {
        degree = nearest_chord_tone(scale_, wanted, 0, low_, high_);
      } else if (onset.step % 4 == 0) {
        degree = nearest_chord_tone(scale_, wanted, root, low_, high_);
      } else if (!scale_.tuneful(degree)) {
        degree += (wanted >= previous_) ? 1 : -1;
      }
      float accent = onset.step == 0 ? 0.95f : onset.step % 4 == 0 ? 0.85f : 0.75f;
      phrase.notes.push_back(
          {bar, onset.step, onset.length, degree, accent * static_cast<float>(rng.uniform(0.93, 1.0))});
      previous_ = degree;
    }
  }

 private:
  Scale scale_;
  int low_, high_;
  int previous_;
};

int notes_per_bar(const SongStyle& style, double factor) {
  double count = style.notes_per_second * style.bar_seconds() * factor;
  return std::clamp(static_cast<int>(std::lround(count)), 2, std::min(8, style.steps_per_bar() / 2));
}

Phrase hook_or_verse(const SongStyle& style, PhraseKind kind, std::span<const int> progression, Rng& rng) {
  const int steps = style.steps_per_bar();
  bool verse = kind == PhraseKind::Verse;
  int count = notes_per_bar(style, verse ? 0.7 : 1.0);
  Motif a = make_motif(rng, steps, count, rng.chance(0.25));
  Motif b = make_motif(rng, steps, std::max(2, count + rng.between(-1, 1)), rng.chance(0.3));
  Motif cadence = cadence_of(a, steps);
  // Verses sit lower than the chorus, so the chorus lifts.
  int low = verse ? -3 : 0, high = verse ? 6 : 10;
  Realiser realiser(style, low, high, verse ? rng.between(0, 2) : rng.between(2, 5));
  Phrase phrase{8, {}};
  const std::array<const Motif*, 8> plan = {&a, &b, &a, &cadence, &a, &b, &a, &cadence};
  for (int bar = 0; bar < 8; ++bar) {
    int root = progression[static_cast<size_t>(bar) % progression.size()];
    realiser.bar(*plan[static_cast<size_t>(bar)], bar, root, bar == 7, phrase, rng);
  }
  return phrase;
}

// Two long chord tones a bar, climbing: the bridge's lift before the last chorus.
Phrase bridge(const SongStyle& style, std::span<const int> progression, Rng& rng) {
  const int steps = style.steps_per_bar();
  const Scale scale = style.scale();
  Phrase phrase{4, {}};
  int degree = rng.between(4, 6);
  for (int bar = 0; bar < 4; ++bar) {
    int root = progression[static_cast<size_t>(bar) % progression.size()];
    for (int half = 0; half < 2; ++half) {
      int target = degree + (half ? rng.between(-1, 2) : 0);
      int tone = nearest_chord_tone(scale, target, root, 2, 10);
      phrase.notes.push_back({bar, half * steps / 2, steps / 2 - 1, tone, 0.8f});
      degree = tone;
    }
  }
  return phrase;
}

}  // namespace

Phrase compose_phrase(const SongStyle& style, PhraseKind kind, std::span<const int> progression, Rng& rng) {
  if (kind == PhraseKind::Bridge) return bridge(style, progression, rng);
  return hook_or_verse(style, kind, progression, rng);
}

}  // namespace contentgen::audio
