#include "style.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/velora_tables.hpp"
#include "output.hpp"
#include "rng.hpp"

namespace contentgen::audio {
namespace {

template <class T>
const T& pick(Rng& rng, std::span<const T> items) {
  // Both bounds are inclusive, hence the minus one. The list must hold at least one item.
  return items[static_cast<size_t>(rng.between(0, static_cast<int>(items.size()) - 1))];
}

// A few titles name their own feel; the rest spread evenly over the genres.
struct TitleHint {
  std::string_view word, genre;
};
// The match is case-sensitive and earlier rows win when a title contains several words. Each genre
// here must be spelled exactly as in the genre list, because the pointer found for it is used
// without a check.
constexpr std::array<TitleHint, 11> kTitleHints = {{
    {"Waltz", "waltz"},
    {"Carousel", "waltz"},
    {"Swing", "swing"},
    {"Lullaby", "ballad"},
    {"Hush", "ballad"},
    {"Arcade", "chiptune"},
    {"Overdrive", "pop-rock"},
    {"Thunder", "pop-rock"},
    {"Tide", "island"},
    {"Postcard", "bossa"},
    {"Midnight", "hip-hop-pop"},
}};

using Progression = std::array<int, 4>;
// In this and the following tables the first two numbers of a row differ, and each table has at
// least two rows. choose_parts depends on both when it picks and rotates a bridge.
constexpr std::array<Progression, 8> kMajorProgressions = {{
    {0, 4, 5, 3},
    {5, 3, 0, 4},
    {0, 5, 3, 4},
    {0, 3, 4, 3},
    {1, 4, 0, 5},
    {0, 2, 3, 4},
    {3, 4, 2, 5},
    {0, 3, 5, 4},
}};
constexpr std::array<Progression, 6> kMinorProgressions = {{
    {0, 5, 2, 6},
    {0, 6, 5, 6},
    {0, 3, 6, 2},
    {0, 5, 3, 4},
    {0, 2, 6, 5},
    {0, 6, 5, 4},
}};
constexpr std::array<Progression, 4> kDorianProgressions = {{{0, 3, 0, 3}, {0, 3, 6, 0}, {0, 2, 3, 6}, {0, 6, 3, 3}}};
constexpr std::array<Progression, 4> kMixolydianProgressions = {
    {{0, 6, 3, 0}, {0, 4, 6, 3}, {0, 6, 4, 3}, {0, 3, 6, 3}}};
constexpr std::array<Progression, 3> kLydianProgressions = {{{0, 1, 5, 4}, {0, 1, 2, 1}, {5, 1, 0, 4}}};
constexpr std::array<Progression, 3> kHarmonicMinorProgressions = {{{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 5, 1, 4}}};

std::span<const Progression> progressions_for(ModeId mode) {
  switch (mode) {
    // The pentatonic modes borrow the progressions of the full major and minor modes.
    case ModeId::Major:
    case ModeId::MajorPentatonic:
      return kMajorProgressions;
    case ModeId::Minor:
    case ModeId::MinorPentatonic:
      return kMinorProgressions;
    case ModeId::Dorian:
      return kDorianProgressions;
    case ModeId::Mixolydian:
      return kMixolydianProgressions;
    case ModeId::Lydian:
      return kLydianProgressions;
    case ModeId::HarmonicMinor:
      return kHarmonicMinorProgressions;
  }
  return kMajorProgressions;
}

const Genre* genre_named(std::string_view name) {
  for (const Genre& genre : genres())
    if (genre.name == name) return &genre;
  return nullptr;
}

std::vector<const Genre*> assign_genres(Rng& rng) {
  const size_t songs = velora::tables::kSongs.size();
  std::vector<const Genre*> assigned(songs, nullptr);
  std::vector<size_t> used(genres().size(), 0);
  auto take = [&](size_t song, const Genre* genre) {
    assigned[song] = genre;
    // The genre's index is its distance from the start of the list, so the pointer must point into
    // that same list.
    ++used[static_cast<size_t>(genre - genres().data())];
  };
  // Titles with a hint go first, so their genres already count as used when the remaining songs
  // are spread out.
  for (size_t song = 0; song < songs; ++song)
    for (const TitleHint& hint : kTitleHints)
      if (!assigned[song] && velora::tables::kSongs[song].find(hint.word) != std::string_view::npos)
        take(song, genre_named(hint.genre));

  std::vector<size_t> order(songs);
  for (size_t i = 0; i < songs; ++i) order[i] = i;
  // Without the shuffle, songs next to each other in the table would get their genres in a fixed
  // walking pattern.
  rng.shuffle(order);
  size_t next_genre = static_cast<size_t>(rng.between(0, static_cast<int>(genres().size()) - 1));
  for (size_t song : order) {
    if (assigned[song]) continue;
    // The least used genre, searched from a walking start, so they fill evenly.
    size_t pick = next_genre;
    // Only a strictly smaller count replaces the choice, so on a tie the genre met first wins.
    // Starting at 3 with counts 2, 1, 1 for genres 3, 4 and 5, the song gets genre 4, and the next
    // search starts at 8.
    for (size_t k = 0; k < genres().size(); ++k) {
      const size_t candidate = (next_genre + k) % genres().size();
      if (used[candidate] < used[pick]) pick = candidate;
    }
    take(song, &genres()[pick]);
    next_genre = (next_genre + 5) % genres().size();  // 5 is coprime with 12: walks all genres
  }
  return assigned;
}

// Keys spread over the twelve pitch classes; no (key, mode) pair repeats.
void assign_keys(std::vector<SongStyle>& styles, Rng& rng) {
  // Use is counted per tonic, whatever the mode, while taken holds exact pairs. The same tonic may
  // thus return in another mode, but the least used tonics are preferred.
  std::array<int, 12> key_use{};
  std::vector<std::pair<int, ModeId>> taken;
  for (SongStyle& style : styles) {
    std::vector<std::pair<int, ModeId>> best;
    int best_use = 1 << 30;
    for (ModeId mode_id : style.genre->modes)
      for (int pc = 0; pc < 12; ++pc) {
        if (std::find(taken.begin(), taken.end(), std::pair{pc, mode_id}) != taken.end()) continue;
        int use = key_use[static_cast<size_t>(pc)];
        // A lower count throws away the candidates so far, and the next line then collects equals.
        // With counts 2, 1, 1 only the last two remain. At least one pair of the genre's modes
        // must still be free, or there is nothing to pick from.
        if (use < best_use) best.clear(), best_use = use;
        if (use == best_use) best.emplace_back(pc, mode_id);
      }
    auto [pc, mode_id] = pick(rng, std::span<const std::pair<int, ModeId>>(best));
    style.tonic_pc = pc;
    style.mode = mode_id;
    taken.emplace_back(pc, mode_id);
    ++key_use[static_cast<size_t>(pc)];
  }
}

// Inside a genre, tempos take evenly spaced slots of its range, from end to
// end, in a random order: the songs of a genre spread over most of it.
void assign_tempos(std::vector<SongStyle>& styles, Rng& rng) {
  for (const Genre& genre : genres()) {
    std::vector<SongStyle*> members;
    for (SongStyle& style : styles)
      if (style.genre == &genre) members.push_back(&style);
    std::vector<size_t> slots(members.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = i;
    rng.shuffle(slots);
    for (size_t i = 0; i < members.size(); ++i) {
      const double last = static_cast<double>(std::max<size_t>(1, members.size() - 1));
      const double at = std::clamp((static_cast<double>(slots[i]) + rng.uniform(-0.12, 0.12)) / last, 0.0, 1.0);
      members[i]->bpm = std::round(genre.bpm_low + at * (genre.bpm_high - genre.bpm_low));
    }
  }
}

// Inside a genre, singers take turns from a random first one, so songs of
// one genre are sung by different voices.
void assign_singers(std::vector<SongStyle>& styles, Rng& rng) {
  const auto voices = singers();
  for (const Genre& genre : genres()) {
    // Drawn for every genre, even one without songs, so adding a genre shifts the draws of those
    // after it.
    size_t next = static_cast<size_t>(rng.between(0, static_cast<int>(voices.size()) - 1));
    for (SongStyle& style : styles)
      if (style.genre == &genre) style.singer = &voices[next++ % voices.size()];
  }
}

// The twelve genres take the twelve directions of the six tone axes (each
// axis both ways), so any two differ in their balance as far as any two
// genres can; each song of a genre leans a little along one of the other
// axes, a different one for each, so no two songs share a balance.
void assign_tones(std::vector<SongStyle>& styles, Rng& rng) {
  constexpr float kGenreTone = 13.0f, kSongLean = 5.8f;
  const int shift = rng.between(0, static_cast<int>(kToneAxes) - 1);
  for (size_t g = 0; g < genres().size(); ++g) {
    const size_t axis = (g / 2 + static_cast<size_t>(shift)) % kToneAxes;
    const float sign = g % 2 ? -1.0f : 1.0f;
    size_t k = 0;
    for (SongStyle& style : styles) {
      if (style.genre != &genres()[g]) continue;
      const size_t lean_axis = (axis + 1 + k % (kToneAxes - 1)) % kToneAxes;
      const float lean_sign = k % 2 ? -1.0f : 1.0f;
      style.tone = tone_shape(axis, sign * kGenreTone);
      const ToneShape lean = tone_shape(lean_axis, lean_sign * kSongLean);
      for (size_t r = 0; r < style.tone.size(); ++r) style.tone[r] += lean[r];
      ++k;
    }
  }
}

// The spread is a fraction of the value, so a setting of zero stays zero and an effect that is off
// is never switched on.
float vary(Rng& rng, float value, float spread) {
  return value * static_cast<float>(rng.uniform(1.0 - spread, 1.0 + spread));
}

Timbre varied(Timbre timbre, Rng& rng) {
  timbre.attack = vary(rng, timbre.attack, 0.25f);
  timbre.decay = vary(rng, timbre.decay, 0.2f);
  timbre.cutoff_hz = vary(rng, timbre.cutoff_hz, 0.3f);
  timbre.fm_index = vary(rng, timbre.fm_index, 0.3f);
  timbre.detune_cents = vary(rng, timbre.detune_cents, 0.3f);
  timbre.vibrato_cents = vary(rng, timbre.vibrato_cents, 0.4f);
  timbre.vibrato_hz = vary(rng, timbre.vibrato_hz, 0.2f);
  // Clamped because the spread can push it too far: 0.9 times 1.3 would be 1.17.
  timbre.colour = std::clamp(vary(rng, timbre.colour, 0.3f), 0.0f, 0.95f);
  return timbre;
}

// `lead` is the song's turn among its genre's leads (assign_leads).
void choose_parts(SongStyle& style, size_t lead, Rng& rng) {
  const Genre& genre = *style.genre;
  auto progressions = progressions_for(style.mode);
  size_t main = static_cast<size_t>(rng.between(0, static_cast<int>(progressions.size()) - 1));
  size_t bridge = (main + 1 + static_cast<size_t>(rng.between(0, static_cast<int>(progressions.size()) - 2))) %
                  progressions.size();
  style.progression.assign(progressions[main].begin(), progressions[main].end());
  style.bridge_progression.assign(progressions[bridge].begin(), progressions[bridge].end());
  // A bridge that starts where the chorus does would not feel like a departure.
  if (style.bridge_progression.front() == style.progression.front())
    std::rotate(style.bridge_progression.begin(), style.bridge_progression.begin() + 1, style.bridge_progression.end());

  style.drums = pick(rng, genre.drums);
  style.bass_line = pick(rng, genre.bass_lines);
  style.comping = pick(rng, genre.comping);
  style.lead = varied(genre.leads[lead % genre.leads.size()], rng);
  style.keys = varied(pick(rng, genre.keys), rng);
  style.bass = varied(pick(rng, genre.basses), rng);
  style.has_pad = !genre.pads.empty();
  if (style.has_pad) style.pad = varied(pick(rng, genre.pads), rng);

  style.kit.kick_hz = static_cast<float>(rng.uniform(44, 62));
  style.kit.kick_decay = static_cast<float>(rng.uniform(0.22, 0.45));
  style.kit.snare_hz = static_cast<float>(rng.uniform(170, 240));
  style.kit.snare_decay = static_cast<float>(rng.uniform(0.11, 0.22));
  style.kit.hat_decay = static_cast<float>(rng.uniform(0.03, 0.065));
  style.kit.style = genre.production.kit;
  switch (style.kit.style) {
    case KitStyle::Boom:
      style.kit.kick_hz = static_cast<float>(rng.uniform(40, 48));
      style.kit.kick_decay = static_cast<float>(rng.uniform(0.6, 0.9));
      break;
    case KitStyle::Hand:
      style.kit.kick_hz = static_cast<float>(rng.uniform(70, 86));
      style.kit.kick_decay = static_cast<float>(rng.uniform(0.14, 0.2));
      style.kit.snare_hz = static_cast<float>(rng.uniform(230, 290));
      break;
    case KitStyle::Brushes:
      style.kit.snare_decay = static_cast<float>(rng.uniform(0.25, 0.35));
      break;
    default:
      break;
  }

  style.reverb = vary(rng, genre.reverb, 0.2f);
  style.echo = vary(rng, genre.echo, 0.3f);
  style.correlation = rng.uniform(0.42, 0.55);
  style.notes_per_second = rng.uniform(1.9, 3.1);
}

}  // namespace

Scale SongStyle::scale() const {
  // Tonics from C4 to B4 put the tunes above the chords (compose.cpp).
  return Scale(60 + tonic_pc, mode);
}

std::string SongStyle::describe() const {
  std::string out(title);
  out += ": ";
  out += genre->name;
  out += ", ";
  // The cast loses nothing, as assign_tempos has already rounded the tempo.
  out += decimal(static_cast<long long>(bpm));
  out += " bpm, ";
  out += pitch_class_name(tonic_pc);
  out += ' ';
  // Qualified because the member mode hides the function of the same name.
  out += audio::mode(mode).name;
  out += ", sung by ";
  out += singer->name;
  return out;
}

std::vector<SongStyle> song_styles(uint64_t seed) {
  Rng rng = Rng::for_item(seed, "song styles", 0);
  std::vector<const Genre*> assigned = assign_genres(rng);
  std::vector<SongStyle> styles(assigned.size());
  for (size_t i = 0; i < styles.size(); ++i) {
    styles[i].index = static_cast<int>(i);
    styles[i].title = velora::tables::kSongs[i];
    styles[i].genre = assigned[i];
    styles[i].seed = Rng::for_item(seed, "song", i).next();
  }
  assign_keys(styles, rng);
  assign_tempos(styles, rng);
  assign_singers(styles, rng);
  assign_tones(styles, rng);
  // Inside a genre, the songs take the genre's leads in turn from a random
  // first one, so they share one only when the genre has fewer than songs.
  std::vector<size_t> next_lead(genres().size());
  for (size_t& next : next_lead) next = static_cast<size_t>(rng.between(0, 11));
  for (SongStyle& style : styles) {
    Rng song_rng(style.seed);
    choose_parts(style, next_lead[static_cast<size_t>(style.genre - genres().data())]++, song_rng);
  }
  return styles;
}

}  // namespace contentgen::audio
