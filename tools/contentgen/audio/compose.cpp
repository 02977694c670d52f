#include "compose.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "drums.hpp"
#include "melody.hpp"
#include "rng.hpp"
#include "voice.hpp"

namespace contentgen::audio {
namespace {

struct Section {
  SectionKind kind;
  int bars;
};

// Light softens the closed hat and leaves out the open one. Bridge softens it further and keeps
// only the kicks on the two halves of the bar.
enum class DrumLevel { Full, Light, Bridge };

// Unlisted symbols, including rests and '-' holds, give 0, which drums() reads as no hit.
float velocity_of(char symbol) {
  switch (symbol) {
    case 'X':
      return 1.0f;
    case 'x':
      return 0.72f;
    case 'o':
      return 0.4f;
    default:
      return 0.0f;
  }
}

// Steps a symbol lasts: itself and the '-' holds after it.
int held_steps(std::string_view pattern, size_t at) {
  // For "C--C" at 0, the end moves from 1 to 3, so the symbol lasts 3 steps. A hold stops at the
  // end of the pattern and doesn't carry into the next bar.
  size_t end = at + 1;
  while (end < pattern.size() && pattern[end] == '-') ++end;
  return static_cast<int>(end - at);
}

// The drums a player taps to: the kick and the backbeat.
bool is_tap_drum(Part part) {
  return part == Part::Kick || part == Part::Snare || part == Part::Clap || part == Part::Rim;
}

// Registers: the bass in the octave from C2, chords in the one from C3, and
// tunes from the tonic (C4 … B4) up, so the tune never hides in the chords.
constexpr int kBassLow = 36;
constexpr int kChordLow = 48;

// Moves a pitch by whole octaves into low … low + 11, keeping its note name. With low 36, a pitch
// of 60 drops to 48 and then to 36, since the upper bound is exclusive.
int fold_into(int pitch, int low) {
  while (pitch < low) pitch += 12;
  while (pitch >= low + 12) pitch -= 12;
  return pitch;
}

class Arranger {
 public:
  Arranger(const SongStyle& style, Score& score, bool mark_taps)
      : style_(style), scale_(style.scale()), score_(score), mark_taps_(mark_taps), phrases_(song_phrases(style)) {
    std::vector<int> pitches;
    for (const Phrase* phrase : {&phrases_.hook, &phrases_.verse, &phrases_.bridge})
      for (const MelodyNote& m : phrase->notes) pitches.push_back(scale_.pitch(m.degree));
    sung_shift_ = singer_shift(*style.singer, std::move(pitches));
  }

  // `harmony_from` is the bar of the section from which the tune is doubled
  // a third below (never, when beyond the section). `rise` ends the section
  // with a fill and a riser into the next.
  void add(const Section& section, int harmony_from, bool rise = false) {
    kind_ = section.kind;
    const double section_start = bar_start_;
    const SectionKind kind = section.kind;
    const bool bridge = kind == SectionKind::Bridge, chorus = kind == SectionKind::Chorus;
    const std::vector<int>& chords = bridge ? style_.bridge_progression : style_.progression;
    for (int bar = 0; bar < section.bars; ++bar) {
      const int root = chords[static_cast<size_t>(bar) % chords.size()];
      const int next_root = chords[static_cast<size_t>(bar + 1) % chords.size()];
      const bool last_bar = bar + 1 == section.bars;
      band_level_ = band_level(kind, bar, section.bars);
      if (kind == SectionKind::Outro && last_bar) {
        closing_bar(root);
        break;
      }
      const DrumLevel level = chorus ? DrumLevel::Full : bridge ? DrumLevel::Bridge : DrumLevel::Light;
      const bool fill = (bar % 4 == 3 && kind != SectionKind::Outro) || (rise && last_bar);
      drums(level, fill, rise && last_bar);
      if (bar == 0 && chorus) hit(Part::Crash, 0, 0.8f);
      if (rise && last_bar) {
        const double at = bar_start_ + style_.bar_seconds() - kRiserSeconds;
        score_.notes.push_back({Part::Riser, std::max(section_start, at), 0.0, 0, 0.9f});
      }
      bass(root, next_root);
      comping(root);
      // Pads and the doubled tune belong to choruses and the bridge: verses are thinner.
      if (style_.has_pad && (chorus || bridge)) pad(root);
      switch (kind) {
        case SectionKind::Chorus:
          tune(phrases_.hook, bar, bar >= harmony_from, 1.0f);
          break;
        case SectionKind::Verse:
          tune(phrases_.verse, bar, false, 0.85f);
          break;
        case SectionKind::Bridge:
          tune(phrases_.bridge, bar, false, 0.9f);
          break;
        default:
          break;
      }
      bar_start_ += style_.bar_seconds();
    }
    score_.sections.push_back({kind, section_start, bar_start_});
  }

  double end() const { return bar_start_; }

 private:
  // Converts a step of the current bar to seconds. At full swing, steps 0 to 4 fall at 0, 1.333,
  // 2.667, 3.333 and 4, so the off-beat eighth lands two thirds into the beat. The step may equal
  // the bar's length, which gives the start of the next bar.
  double time_at(int step) const {
    // Swing delays the off-beat eighths (and the sixteenths around them).
    double swing = (step % 4 == 2) ? 0.667 : (step % 2 == 1) ? 0.333 : 0.0;
    return bar_start_ + (step + style_.genre->swing * swing) * style_.step_seconds();
  }

  // How hard the band plays in a bar of a section: verses and the bridge
  // well under the choruses, a build rising into them.
  static float band_level(SectionKind kind, int bar, int bars) {
    switch (kind) {
      case SectionKind::Intro:
        return 0.7f;
      case SectionKind::Verse:
        return 0.55f;
      case SectionKind::Build:
        return 0.6f + 0.3f * static_cast<float>(bar) / static_cast<float>(std::max(1, bars - 1));
      case SectionKind::Chorus:
        return 1.0f;
      case SectionKind::Bridge:
        return 0.6f;
      case SectionKind::Outro:
        return 0.75f;
    }
    return 1.0f;
  }

  // `delay` (seconds) moves the note off the grid, as a strum does.
  void note(Part part, int step, int length, int pitch, float velocity, double delay = 0.0) {
    double start = time_at(step) + delay;
    double held = time_at(step + length) - start;
    // The tune is articulated, not slurred: each note stops a breath before
    // the next, so every note is heard to start.
    if (part == Part::Lead || part == Part::Harmony) held -= std::min(0.07, 0.3 * held);
    if (part != Part::Voice) velocity *= band_level_;
    // Nothing is tapped in the first two seconds: the player hears the song begin first.
    const bool tappable = mark_taps_ && start >= kFirstTap;
    if (tappable && tapped(part, step)) {
      // Tapped hits are played a little harder, so they stand out of the mix.
      velocity = std::min(1.0f, velocity * 1.25f);
      score_.taps.push_back(start);
    } else if (tappable && is_drum(part) && (step % 4 == 0 || (step % 2 == 0 && is_tap_drum(part))) &&
               part != Part::Riser && part != Part::Crash) {
      score_.spare_taps.push_back(start);
    }
    score_.notes.push_back({part, start, held, pitch, velocity});
  }

  // Drum hits have no pitch and no held time, so both are passed as 0.
  void hit(Part part, int step, float velocity) { note(part, step, 0, 0, velocity); }

  // What a player taps: the beat in intros, verses and the outro (the
  // eighths when the beat is slow), the tune in choruses, the chord changes
  // in the bridge.
  bool tapped(Part part, int step) const {
    const int steps = style_.steps_per_bar();
    const int grid = 60.0 / style_.bpm > 0.6 ? 2 : 4;
    const bool on_grid = step % grid == 0, half_bar = step % (steps / 2) == 0;
    const bool drum = is_tap_drum(part);
    switch (kind_) {
      case SectionKind::Intro:
        return drum && on_grid;
      case SectionKind::Verse:
      case SectionKind::Build:
      case SectionKind::Outro:
        return (drum || part == Part::Keys) && on_grid;
      case SectionKind::Chorus:
        return part == Part::Lead || (part == Part::Kick && half_bar);
      case SectionKind::Bridge:
        return ((part == Part::Keys || part == Part::Kick || part == Part::Bass || part == Part::Lead) && half_bar) ||
               (drum && on_grid);
    }
    return false;
  }

  // `roll` turns the last bar's fill into a roll of eighths growing over the whole bar.
  void drums(DrumLevel level, bool fill, bool roll = false) {
    const DrumPattern& p = style_.drums;
    const int steps = style_.steps_per_bar();
    const int fill_from = roll ? steps / 2 : (fill && style_.genre->beats_per_bar == 4) ? steps - 4 : steps;
    struct Voice {
      std::string_view pattern;
      Part part;
      float gain;
    };
    const float hats = level == DrumLevel::Full ? 1.0f : level == DrumLevel::Light ? 0.6f : 0.45f;
    const std::array<Voice, 7> voices = {{
        {p.kick, Part::Kick, 1.0f},
        {p.snare, Part::Snare, 1.0f},
        {p.clap, Part::Clap, 1.0f},
        {p.hat, Part::Hat, hats},
        {level == DrumLevel::Full ? p.open_hat : std::string_view{}, Part::OpenHat, 1.0f},
        {p.rim, Part::Rim, 1.0f},
        {p.shaker, Part::Shaker, 1.0f},
    }};
    for (const Voice& voice : voices) {
      for (int step = 0; step < static_cast<int>(voice.pattern.size()) && step < steps; ++step) {
        float velocity = velocity_of(voice.pattern[static_cast<size_t>(step)]);
        if (velocity == 0.0f) continue;
        bool backbeat = voice.part == Part::Snare || voice.part == Part::Clap;
        if (step >= fill_from && (voice.part == Part::Kick || backbeat)) continue;
        if (level == DrumLevel::Bridge && voice.part == Part::Kick && step % (steps / 2) != 0) continue;
        hit(voice.part, step, velocity * voice.gain);
      }
    }
    for (int step = fill_from; step < steps; ++step)
      hit(Part::Snare, step,
          std::min(1.0f, 0.45f + 0.6f * static_cast<float>(step - fill_from) /
                                     static_cast<float>(std::max(1, steps - fill_from))));
  }

  void bass(int root, int next_root) {
    std::string_view line = style_.bass_line;
    // Fifths and thirds are added to this folded root as scale intervals rather than folded
    // themselves, so they stay above the root.
    const int base = fold_into(scale_.pitch(root), kBassLow);
    for (size_t step = 0; step < line.size(); ++step) {
      int pitch = 0;
      switch (line[step]) {
        case 'R':
          pitch = base;
          break;
        case 'O':
          pitch = base + 12;
          break;
        case 'F':
          pitch = base + (scale_.pitch(root + 4) - scale_.pitch(root));
          break;
        case 'T':
          pitch = base + (scale_.pitch(root + 2) - scale_.pitch(root));
          break;
        case 'W': {
          // A scale step next to the coming root leads into it.
          int target = fold_into(scale_.pitch(next_root), kBassLow);
          // Folding can throw the lower neighbour an octave up. If the target is 36 and the tone
          // below it 35, that tone folds to 47, so the line approaches from the scale step above
          // instead.
          int from_below = fold_into(scale_.pitch(next_root - 1), kBassLow);
          pitch = from_below < target ? from_below : fold_into(scale_.pitch(next_root + 1), kBassLow);
          break;
        }
        default:
          // Rests and holds start no note; held_steps() has already counted the holds for the note
          // before them.
          continue;
      }
      note(Part::Bass, static_cast<int>(step), held_steps(line, step), pitch, step == 0 ? 1.0f : 0.85f);
    }
  }

  // Gives the chord's pitches from low to high, which the strum and the arpeggio rely on. Power
  // chords are root, fifth and octave, with no third or seventh.
  std::vector<int> voicing(int root) const {
    std::vector<int> pitches;
    if (style_.genre->production.power_chords) {
      const int base = fold_into(scale_.pitch(root), kChordLow);
      return {base, base + 7, base + 12};
    }
    std::array<int, 4> degrees = scale_.chord(root);
    size_t count = style_.genre->sevenths ? 4 : 3;
    // Each tone is folded separately, so chords become inversions within one octave: 57, 60, 64
    // turns into 57, 48, 52 and is then sorted to 48, 52, 57.
    for (size_t i = 0; i < count; ++i) pitches.push_back(fold_into(scale_.pitch(degrees[i]), kChordLow));
    std::sort(pitches.begin(), pitches.end());
    return pitches;
  }

  void comping(int root) {
    std::string_view pattern = style_.comping;
    std::vector<int> chord = voicing(root);
    std::vector<int> arpeggio = chord;
    for (int pitch : chord) arpeggio.push_back(pitch + 12);
    size_t arp_index = 0;
    for (size_t step = 0; step < pattern.size(); ++step) {
      char symbol = pattern[step];
      int length = held_steps(pattern, step);
      if (symbol == 'C') {
        // A guitar strums down on the beat and up between, 12 ms a string.
        const bool strum = style_.genre->production.strum, up = step % 4 != 0;
        // In a three-note chord a downstroke delays the notes by 0, 12 and 24 ms from the lowest
        // up, an upstroke by 24, 12 and 0 ms.
        for (size_t i = 0; i < chord.size(); ++i) {
          const double delay = strum ? 0.012 * static_cast<double>(up ? chord.size() - 1 - i : i) : 0.0;
          note(Part::Keys, static_cast<int>(step), length, chord[i], step % 4 == 0 ? 0.9f : 0.75f, delay);
        }
      } else if (symbol == 'a') {
        // Up and down through two octaves of the chord.
        size_t period = 2 * arpeggio.size() - 2;
        // A triad gives 6 arpeggio notes and a period of 10: positions 0 to 5 climb, 6 to 9 map to
        // indexes 4 to 1, and the next is 0 again. The top and bottom entries are therefore not
        // played twice in a row. The count moves only on 'a' symbols and restarts every bar.
        size_t at = arp_index++ % period;
        size_t index = at < arpeggio.size() ? at : period - at;
        note(Part::Keys, static_cast<int>(step), length, arpeggio[index], step % 4 == 0 ? 0.85f : 0.7f);
      }
    }
  }

  void pad(int root) {
    for (int pitch : voicing(root)) note(Part::Pad, 0, style_.steps_per_bar(), pitch, 0.8f);
  }

  // The lead instrument plays the tune where it is written; the singer
  // sings it moved by octaves into her range.
  void tune(const Phrase& phrase, int section_bar, bool harmony, float voice_level) {
    int bar = section_bar % phrase.bars;
    for (const MelodyNote& m : phrase.notes) {
      if (m.bar != bar) continue;
      note(Part::Lead, m.step, m.length, scale_.pitch(m.degree), m.velocity);
      note(Part::Voice, m.step, m.length, scale_.pitch(m.degree) + sung_shift_, m.velocity * voice_level);
      if (harmony) note(Part::Harmony, m.step, m.length, scale_.pitch(m.degree - 2), m.velocity);
    }
  }

  // The last bar: one long chord with a cymbal, held on into the ring-out,
  // where the render lets it die away.
  void closing_bar(int root) {
    const double held = style_.bar_seconds() + kRingOutSeconds;
    auto chord_note = [&](Part part, int pitch, float velocity) {
      score_.notes.push_back({part, bar_start_, held, pitch, velocity * band_level_});
    };
    hit(Part::Kick, 0, 1.0f);
    hit(Part::Crash, 0, 0.9f);
    chord_note(Part::Bass, fold_into(scale_.pitch(root), kBassLow), 1.0f);
    for (int pitch : voicing(root)) chord_note(Part::Keys, pitch, 0.9f);
    if (style_.has_pad)
      for (int pitch : voicing(root)) chord_note(Part::Pad, pitch, 0.8f);
    bar_start_ += style_.bar_seconds();
  }

  const SongStyle& style_;
  Scale scale_;
  Score& score_;
  bool mark_taps_;
  SongPhrases phrases_;
  int sung_shift_ = 0;
  float band_level_ = 1.0f;
  // Section now being added; tapped() depends on it.
  SectionKind kind_ = SectionKind::Intro;
  double bar_start_ = 0.0;
};

// Taps closer than this are too fast to tap one after the other.
void thin_taps(std::vector<double>& taps, double min_gap) {
  // Notes arrive part by part, not in time order, so the taps must be sorted first. The gap is
  // measured from the last kept tap: with 0.25 s, taps at 0, 0.2 and 0.3 leave 0 and 0.3.
  std::sort(taps.begin(), taps.end());
  std::vector<double> kept;
  for (double t : taps)
    if (kept.empty() || t - kept.back() >= min_gap) kept.push_back(t);
  taps = std::move(kept);
}

// Every form: intro, verse, build, chorus, a bridge and a last chorus, and
// an outro whose last bar rings out; longer ones add a second verse.
std::vector<Section> form_for(double bar_seconds) {
  using K = SectionKind;
  const std::array<std::vector<Section>, 5> forms = {{
      {{K::Intro, 2}, {K::Verse, 4}, {K::Build, 2}, {K::Chorus, 8}, {K::Bridge, 4}, {K::Chorus, 8}, {K::Outro, 2}},
      {{K::Intro, 2},
       {K::Verse, 8},
       {K::Build, 2},
       {K::Chorus, 8},
       {K::Bridge, 4},
       {K::Build, 2},
       {K::Chorus, 8},
       {K::Outro, 2}},
      {{K::Intro, 2},
       {K::Verse, 4},
       {K::Build, 2},
       {K::Chorus, 8},
       {K::Verse, 4},
       {K::Build, 2},
       {K::Chorus, 8},
       {K::Bridge, 4},
       {K::Chorus, 8},
       {K::Outro, 2}},
      {{K::Intro, 4},
       {K::Verse, 8},
       {K::Build, 2},
       {K::Chorus, 8},
       {K::Verse, 8},
       {K::Build, 2},
       {K::Chorus, 8},
       {K::Bridge, 8},
       {K::Chorus, 8},
       {K::Outro, 2}},
      {{K::Intro, 4},
       {K::Verse, 8},
       {K::Build, 4},
       {K::Chorus, 8},
       {K::Verse, 8},
       {K::Build, 4},
       {K::Chorus, 8},
       {K::Bridge, 8},
       {K::Chorus, 8},
       {K::Chorus, 8},
       {K::Outro, 4}},
  }};
  // The form whose length is nearest to 80 s, kept inside 62 … 112 s.
  const std::vector<Section>* best = &forms[0];
  double best_distance = 1e9;
  for (const auto& form : forms) {
    int bars = 0;
    for (const Section& s : form) bars += s.bars;
    double seconds = bars * bar_seconds;
    if (seconds < 62.0 || seconds > 112.0) continue;
    if (std::abs(seconds - 80.0) < best_distance) best = &form, best_distance = std::abs(seconds - 80.0);
  }
  return *best;
}

}  // namespace

SongPhrases song_phrases(const SongStyle& style) {
  Rng hook_rng = Rng::for_item(style.seed, "hook", 0);
  Rng verse_rng = Rng::for_item(style.seed, "verse", 0);
  Rng bridge_rng = Rng::for_item(style.seed, "bridge", 0);
  return {compose_phrase(style, PhraseKind::Hook, style.progression, hook_rng),
          compose_phrase(style, PhraseKind::Verse, style.progression, verse_rng),
          compose_phrase(style, PhraseKind::Bridge, style.bridge_progression, bridge_rng)};
}

Score compose_clip(const SongStyle& style) {
  Score score;
  // Rounding to whole bars gives 8 bars of 2 s, or 6 bars (15 s) of 2.5 s. The loops then correct
  // lengths outside 13 … 19 s, which only very long bars can produce.
  int bars = static_cast<int>(std::lround(16.0 / style.bar_seconds()));
  while (bars * style.bar_seconds() > 19.0) --bars;
  while (bars * style.bar_seconds() < 13.0) ++bars;
  Arranger arranger(style, score, false);
  // The harmony enters only from the ninth bar: 8 bars of 2 s have none, while 10 bars of 1.6 s
  // double the last two.
  arranger.add({SectionKind::Chorus, bars}, 8);
  score.length = arranger.end();
  return score;
}

Score compose_full_song(const SongStyle& style) {
  Score score;
  Arranger arranger(style, score, true);
  const std::vector<Section> form = form_for(style.bar_seconds());
  bool first_chorus_done = false;
  for (size_t i = 0; i < form.size(); ++i) {
    const Section& section = form[i];
    // Later choruses double the tune, so the song grows towards its end.
    const int harmony_from = (section.kind == SectionKind::Chorus && first_chorus_done) ? 4 : section.bars;
    // A fill and a riser lead into every chorus.
    const bool rise = i + 1 < form.size() && form[i + 1].kind == SectionKind::Chorus;
    arranger.add(section, harmony_from, rise);
    if (section.kind == SectionKind::Chorus) first_chorus_done = true;
  }
  score.length = arranger.end();
  const double min_gap = std::max(0.25, 0.99 * 60.0 / style.bpm / 2.0);
  thin_taps(score.taps, min_gap);
  thin_taps(score.spare_taps, min_gap);
  return score;
}

}  // namespace contentgen::audio
