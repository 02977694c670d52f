#include "melody.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentgen::audio {
namespace {

struct Onset {
  int step, length;
};

// A motif: a rhythm and the moves between its notes, in scale steps, so it
// can be moved onto another chord and keep its shape. (Pentatonic tunes
// start and end their motifs on tuneful chord tones and pass through the
// other two degrees only between them.)
struct Motif {
  std::vector<Onset> rhythm;
  std::vector<int> moves;  // one per onset after the first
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

// Mostly steps and repeated notes; a leap (a fourth or more) is followed by
// a step back, as singers and listeners expect.
std::vector<int> make_contour(Rng& rng, size_t count) {
  enum Shape { Rising, Falling, Arch, Valley };
  const Shape shape = static_cast<Shape>(rng.between(0, 3));
  std::vector<int> moves;
  for (size_t i = 1; i < count; ++i) {
    if (!moves.empty() && std::abs(moves.back()) >= 3) {
      moves.push_back(moves.back() > 0 ? -1 : 1);
      continue;
    }
    const double at = static_cast<double>(i) / static_cast<double>(count);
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
    }
    if (rng.chance(0.2)) direction = -direction;
    static constexpr std::array<int, 10> kSizes = {0, 0, 1, 1, 1, 1, 1, 1, 2, 3};
    moves.push_back(direction * kSizes[static_cast<size_t>(rng.between(0, static_cast<int>(kSizes.size()) - 1))]);
  }
  return moves;
}

Motif make_motif(Rng& rng, int steps, int count, bool pickup) {
  Motif motif;
  motif.rhythm = make_rhythm(rng, steps, count, pickup);
  motif.moves = make_contour(rng, motif.rhythm.size());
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
  cadence.moves.push_back(-1);
  cadence.rhythm.push_back({half, half - 1});
  return cadence;
}

bool chord_tone(const Scale& scale, int degree, int root) {
  const int relative = wrap(degree - root, 7);
  return scale.tuneful(degree) && (relative == 0 || relative == 2 || relative == 4);
}

class Realiser {
 public:
  // The line stays within `span` semitones from the degree `low` up.
  Realiser(const SongStyle& style, int low, int span, int start)
      : scale_(style.scale()), low_(scale_.pitch(low)), high_(low_ + span), previous_(start) {}

  // A motif placed whole over the chord on `root`: it starts on the chord
  // tone nearest the line so far from which all of it fits the range, and
  // keeps its moves. `ending` replaces the last move (0: keep it), the way
  // an answer repeats a motif and changes how it ends.
  void placed(const Motif& motif, int bar, int root, int ending, Phrase& phrase, Rng& rng) {
    int best = previous_, best_cost = 1 << 30;
    for (int start = previous_ - 7; start <= previous_ + 7; ++start) {
      if (!chord_tone(scale_, start, root)) continue;
      const std::vector<int> line = walk(motif, start, ending);
      const auto [lowest, highest] = std::minmax_element(line.begin(), line.end());
      const int outside = std::max(0, low_ - scale_.pitch(*lowest)) + std::max(0, scale_.pitch(*highest) - high_);
      const int cost = 100 * outside + std::abs(scale_.pitch(start) - scale_.pitch(previous_));
      if (cost < best_cost) best = start, best_cost = cost;
    }
    emit(motif, walk(motif, best, ending), bar, phrase, rng);
  }

  // A motif that goes on from the line so far, turning back at the edges of
  // the range; `home` ends it on the tonic chord.
  void continued(const Motif& motif, int bar, int root, bool home, Phrase& phrase, Rng& rng) {
    std::vector<int> line;
    int at = previous_;
    for (size_t i = 0; i < motif.rhythm.size(); ++i) {
      const bool last = i + 1 == motif.rhythm.size();
      if (i == 0) {
        at = nearest(at, root);
      } else {
        const int move = motif.moves[i - 1];
        at = inside(at + move) ? at + move : at - move;
      }
      if (last && home) at = nearest(at, 0);
      line.push_back(at);
    }
    emit(motif, line, bar, phrase, rng);
  }

 private:
  bool inside(int degree) const { return scale_.pitch(degree) >= low_ && scale_.pitch(degree) <= high_; }

  std::vector<int> walk(const Motif& motif, int start, int ending) const {
    std::vector<int> line = {start};
    for (size_t i = 0; i < motif.moves.size(); ++i) {
      const bool last = i + 1 == motif.moves.size();
      const int move = (last && ending != 0) ? ending : motif.moves[i];
      line.push_back(move == 0 ? line.back() : line.back() + move);
    }
    return line;
  }

  // The chord tone nearest to a degree, inside the range when one is near.
  int nearest(int degree, int root) const {
    int best = degree, best_distance = 1 << 30;
    for (int candidate = degree - 4; candidate <= degree + 4; ++candidate) {
      if (!chord_tone(scale_, candidate, root)) continue;
      int distance = std::abs(scale_.pitch(candidate) - scale_.pitch(degree));
      if (!inside(candidate)) distance += 12;
      if (distance < best_distance) best = candidate, best_distance = distance;
    }
    return best;
  }

  void emit(const Motif& motif, const std::vector<int>& line, int bar, Phrase& phrase, Rng& rng) {
    for (size_t i = 0; i < motif.rhythm.size(); ++i) {
      const Onset& onset = motif.rhythm[i];
      float accent = onset.step == 0 ? 0.95f : onset.step % 4 == 0 ? 0.85f : 0.75f;
      phrase.notes.push_back(
          {bar, onset.step, onset.length, line[i], accent * static_cast<float>(rng.uniform(0.93, 1.0))});
    }
    previous_ = line.back();
  }

  Scale scale_;
  int low_, high_;  // MIDI pitches
  int previous_;    // degree
};

int notes_per_bar(const SongStyle& style, double factor) {
  double count = style.notes_per_second * style.bar_seconds() * factor;
  return std::clamp(static_cast<int>(std::lround(count)), 3, std::min(8, style.steps_per_bar() / 2));
}

// A B A' C | A B A' C': the motif A, a contrasting B, the answer A' (A moved
// onto the third bar's chord with another ending) and a cadence, twice,
// the second time coming home. The chorus hook repeats A four times.
Phrase hook_or_verse(const SongStyle& style, PhraseKind kind, std::span<const int> progression, Rng& rng) {
  const int steps = style.steps_per_bar();
  const bool verse = kind == PhraseKind::Verse;
  const int count = notes_per_bar(style, verse ? 0.7 : 1.0);
  const Motif a = make_motif(rng, steps, count, rng.chance(0.25));
  const Motif b = make_motif(rng, steps, std::max(3, count + rng.between(-1, 1)), rng.chance(0.3));
  const Motif cadence = cadence_of(a, steps);
  // The answer ends a step the other way from where the motif went.
  const int last_move = a.moves.empty() ? 0 : a.moves.back();
  const int answer_ending = last_move > 0 ? -1 : 1;
  // Verses sit lower than the chorus, so the chorus lifts; a phrase spans at
  // most an octave and a fourth.
  Realiser realiser(style, verse ? -3 : 0, verse ? 14 : 17, verse ? rng.between(0, 2) : rng.between(2, 5));
  Phrase phrase{8, {}};
  for (int bar = 0; bar < 8; ++bar) {
    const int root = progression[static_cast<size_t>(bar) % progression.size()];
    switch (bar % 4) {
      case 0:
        realiser.placed(a, bar, root, 0, phrase, rng);
        break;
      case 1:
        realiser.continued(b, bar, root, false, phrase, rng);
        break;
      case 2:
        realiser.placed(a, bar, root, answer_ending, phrase, rng);
        break;
      default:
        realiser.continued(cadence, bar, root, bar == 7, phrase, rng);
        break;
    }
  }
  return phrase;
}

// Two long chord tones a bar, each the one nearest the last: the bridge's
// lift before the last chorus, sung high.
Phrase bridge(const SongStyle& style, std::span<const int> progression, Rng& rng) {
  const int steps = style.steps_per_bar();
  const Scale scale = style.scale();
  Phrase phrase{4, {}};
  int degree = rng.between(4, 6);
  for (int bar = 0; bar < 4; ++bar) {
    const int root = progression[static_cast<size_t>(bar) % progression.size()];
    for (int half = 0; half < 2; ++half) {
      int best = degree, best_distance = 1 << 30;
      const int wanted = degree + (half ? 1 : 0);
      for (int candidate = wanted - 3; candidate <= wanted + 3; ++candidate) {
        if (!chord_tone(scale, candidate, root) || candidate < 2 || candidate > 9) continue;
        const int distance = std::abs(scale.pitch(candidate) - scale.pitch(wanted));
        if (distance < best_distance) best = candidate, best_distance = distance;
      }
      phrase.notes.push_back({bar, half * steps / 2, steps / 2 - 1, best, 0.8f});
      degree = best;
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
