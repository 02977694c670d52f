#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "drums.hpp"
#include "loudness.hpp"
#include "rng.hpp"
#include "synth.hpp"
#include "theory.hpp"
#include "tonal_balance.hpp"
#include "voice.hpp"

namespace contentgen::audio {
namespace {

// Where a part sits in the mix.
struct Channel {
  float gain;
  float pan;  // -1 left … 1 right
  // Send levels, applied on top of `gain`: turning a part down turns its reverb and echo down with
  // it.
  float reverb, echo;
};

Channel base_channel(Part part, const SongStyle& style) {
  switch (part) {
    case Part::Lead:
      return {0.4f, 0.2f, style.reverb, style.echo};
    case Part::Voice:
      return {0.85f, 0.0f, style.reverb + 0.08f, style.echo};
    case Part::Harmony:
      return {0.25f, 0.3f, style.reverb, style.echo};
    case Part::Keys:
      return {0.34f, -0.25f, 0.15f, 0.0f};
    case Part::Pad:
      return {0.3f, 0.15f, 0.3f, 0.0f};
    case Part::Bass:
      return {0.55f, 0.0f, 0.0f, 0.0f};
    case Part::Kick:
      return {0.85f, 0.0f, 0.02f, 0.0f};
    case Part::Snare:
      return {0.5f, 0.05f, 0.15f, 0.0f};
    case Part::Clap:
      return {0.5f, -0.05f, 0.18f, 0.0f};
    case Part::Hat:
      return {0.16f, 0.25f, 0.03f, 0.0f};
    case Part::OpenHat:
      return {0.12f, 0.25f, 0.05f, 0.0f};
    case Part::Rim:
      return {0.3f, -0.3f, 0.1f, 0.0f};
    case Part::Shaker:
      return {0.1f, 0.4f, 0.05f, 0.0f};
    case Part::Crash:
      return {0.14f, -0.2f, 0.1f, 0.0f};
    case Part::Riser:
      return {0.12f, 0.3f, 0.25f, 0.0f};
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}

// The default mix, with the genre's own levels.
Channel channel_for(Part part, const SongStyle& style) {
  Channel channel = base_channel(part, style);
  const Production& p = style.genre->production;
  // Hats and shaker are scaled twice, by the drum level and their own: drums 0.9 and hats 0.5 take
  // a hat from 0.16 to 0.072. The default case is the remaining drums.
  switch (part) {
    case Part::Voice:
      channel.gain *= p.voice;
      break;
    case Part::Lead:
    case Part::Harmony:
      channel.gain *= p.lead;
      break;
    case Part::Keys:
      channel.gain *= p.keys;
      break;
    case Part::Pad:
      channel.gain *= p.pad;
      break;
    case Part::Bass:
      channel.gain *= p.bass;
      break;
    case Part::Hat:
    case Part::OpenHat:
    case Part::Shaker:
      channel.gain *= p.drums * p.hats;
      break;
    default:
      channel.gain *= p.drums;
      break;
  }
  return channel;
}

// Pads and chords that duck under each kick and swell back within a beat:
// the pumping of dance music. Returns the gain at each frame.
std::vector<float> side_chain(const SongStyle& style, const Score& score, size_t frames) {
  std::vector<float> gain(frames, 1.0f);
  const float depth = style.genre->production.sidechain;
  if (depth <= 0.0f) return gain;
  // Half a beat: 0.25 s at 120 bpm.
  const size_t recovery = to_frames(0.5 * 60.0 / style.bpm);
  for (const Note& note : score.notes) {
    if (note.part != Part::Kick) continue;
    const size_t start = to_frames(note.start);
    for (size_t i = 0; i < recovery && start + i < frames; ++i) {
      const float x = static_cast<float>(i) / static_cast<float>(recovery);
      // With depth 0.6 the gain is 0.4 on the kick, 0.85 halfway through the recovery and close to
      // 1 at its end. Taking the minimum lets the deeper duck win where two kicks overlap, instead
      // of multiplying them.
      gain[start + i] = std::min(gain[start + i], 1.0f - depth * (1.0f - x) * (1.0f - x));
    }
  }
  return gain;
}

bool ducks(Part part) { return part == Part::Pad || part == Part::Keys; }

bool doubled(Part part) { return part == Part::Pad || part == Part::Keys; }
constexpr float kDoubleSpread = 0.7f, kDoubleShare = 0.75f;
constexpr double kDoubleDelay = 0.011;
// Where the voice sits against the band, in LU, and the choruses over the
// verses, in dB.
constexpr double kVoiceOverBand = -3.0;
constexpr double kChorusLift = 5.6;

// Harmony has no timbre of its own and takes the lead's through the default case.
const Timbre& timbre_for(Part part, const SongStyle& style) {
  switch (part) {
    case Part::Keys:
      return style.keys;
    case Part::Pad:
      return style.pad;
    case Part::Bass:
      return style.bass;
    default:
      return style.lead;
  }
}

// Spreads the band: the side gets the middle's sound above 250 Hz, 9 ms
// late, so the room between the speakers fills while the bass and the kick
// (and the voice, added after) stay in the middle; as much of it as brings
// the band's left/right correlation to `correlation` (at most 1.5 times the
// middle's highs). Left plus right, the mono mix, is unchanged.
void widen(std::vector<float>& left, std::vector<float>& right, double correlation) {
  const size_t frames = left.size(), delay = to_frames(0.009);
  const float a = 1.0f / (1.0f + 6.2831853f * 250.0f / kSampleRate);
  std::vector<float> side(frames, 0.0f);
  float x1 = 0.0f, y1 = 0.0f, y2 = 0.0f, z1 = 0.0f;
  for (size_t n = 0; n < frames; ++n) {
    const float mid = 0.5f * (left[n] + right[n]);
    y1 = a * (y1 + mid - x1);  // two one-pole high-passes
    x1 = mid;
    y2 = a * (y2 + y1 - z1);
    z1 = y1;
    if (n + delay < frames) side[n + delay] = y2;
  }
  // With L + wD and R − wD: ΣLR − w ΣD(L − R) − w²ΣD², and so on.
  double lr = 0.0, ll = 0.0, rr = 0.0, dl = 0.0, dr = 0.0, dd = 0.0;
  for (size_t n = 0; n < frames; ++n) {
    const double l = left[n], r = right[n], d = side[n];
    lr += l * r, ll += l * l, rr += r * r, dl += d * l, dr += d * r, dd += d * d;
  }
  auto correlation_at = [&](double w) {
    const double cross = lr + w * (dr - dl) - w * w * dd;
    const double lp = ll + 2.0 * w * dl + w * w * dd, rp = rr - 2.0 * w * dr + w * w * dd;
    return lp > 0.0 && rp > 0.0 ? cross / std::sqrt(lp * rp) : 1.0;
  };
  double low = 0.0, high = 1.5;
  for (int step = 0; step < 30; ++step) {
    const double w = 0.5 * (low + high);
    (correlation_at(w) > correlation ? low : high) = w;
  }
  const float width = static_cast<float>(high);
  for (size_t n = 0; n < frames; ++n) {
    left[n] += width * side[n];
    right[n] -= width * side[n];
  }
}

// The master's width control: the side (L − R) scaled against the middle
// (L + R) so that the whole mix's left/right correlation comes to
// `correlation` (the side at most five times louder or halved); the middle, and so the
// mono mix, is untouched.
void set_correlation(std::vector<float>& left, std::vector<float>& right, double correlation) {
  double mid = 0.0, side = 0.0;
  for (size_t n = 0; n < left.size(); ++n) {
    const double m = 0.5 * (left[n] + right[n]), s = 0.5 * (left[n] - right[n]);
    mid += m * m, side += s * s;
  }
  if (side <= 0.0) return;
  // (M² − k²S²) / (M² + k²S²) = c
  const double k = std::clamp(std::sqrt(mid / side * (1.0 - correlation) / (1.0 + correlation)), 0.5, 5.0);
  for (size_t n = 0; n < left.size(); ++n) {
    const double m = 0.5 * (left[n] + right[n]), s = 0.5 * (left[n] - right[n]) * k;
    left[n] = static_cast<float>(m + s);
    right[n] = static_cast<float>(m - s);
  }
}

// Loudness of the sections of one kind together (their energies averaged
// by length), LUFS.
double loudness_of(std::span<const SectionSpan> sections, SectionKind kind, const std::vector<float>& left,
                   const std::vector<float>& right) {
  double power = 0.0, seconds = 0.0;
  for (const SectionSpan& section : sections) {
    if (section.kind != kind) continue;
    const size_t from = std::min(left.size(), to_frames(section.start));
    const size_t to = std::min(left.size(), to_frames(section.end));
    const std::span<const float> l(left.data() + from, to - from), r(right.data() + from, to - from);
    power += std::pow(10.0, integrated_loudness(l, r, {}) / 10.0) * (section.end - section.start);
    seconds += section.end - section.start;
  }
  return seconds > 0.0 ? 10.0 * std::log10(power / seconds) : -70.0;
}

// Verses sit kChorusLift dB under the choruses: their level is set by the
// meter, the change eased in over a quarter of a second at each edge.
void lift_choruses(std::span<const SectionSpan> sections, std::vector<float>& left, std::vector<float>& right) {
  const double chorus = loudness_of(sections, SectionKind::Chorus, left, right);
  const double verse = loudness_of(sections, SectionKind::Verse, left, right);
  if (chorus <= -70.0 || verse <= -70.0) return;
  const double change = std::clamp(chorus - kChorusLift - verse, -9.0, 3.0);
  const float gain = static_cast<float>(std::pow(10.0, change / 20.0));
  const size_t ease = to_frames(0.25);
  for (const SectionSpan& section : sections) {
    if (section.kind != SectionKind::Verse) continue;
    const size_t from = to_frames(section.start), to = std::min(left.size(), to_frames(section.end));
    for (size_t n = from; n < to; ++n) {
      const size_t edge = std::min(n - from, to - n);
      const float x = edge >= ease ? 1.0f : static_cast<float>(edge) / static_cast<float>(ease);
      const float g = 1.0f + (gain - 1.0f) * x;
      left[n] *= g;
      right[n] *= g;
    }
  }
}

}  // namespace

Rendered render(const SongStyle& style, const Score& score, double ring_out, const Mastering& mastering) {
  const size_t frames = to_frames(score.length + ring_out);
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f), reverb(frames, 0.0f), echo(frames, 0.0f);
  // The parts the kick ducks go through a stereo bus of their own first.
  const bool pumping = style.genre->production.sidechain > 0.0f;
  std::vector<float> ducked_left(pumping ? frames : 0, 0.0f), ducked_right(pumping ? frames : 0, 0.0f);
  std::vector<float> scratch;
  std::vector<SungNote> sung;
  Rng seeds = Rng::for_item(style.seed, "note noise", 0);
  // `pan` and `share` (of the channel's gain) place one take of a doubled
  // part; `dry` false sends a part to the room and the echo only.
  auto mix = [&](Part part, std::span<const float> sound, size_t start, std::optional<float> pan = std::nullopt,
                 float share = 1.0f, bool dry = true) {
    Channel channel = channel_for(part, style);
    channel.gain *= share;
    const float angle = (pan.value_or(channel.pan) + 1.0f) * 0.785398f;  // constant-power pan
    const float to_left = dry ? channel.gain * std::cos(angle) * 1.4142f : 0.0f;
    const float to_right = dry ? channel.gain * std::sin(angle) * 1.4142f : 0.0f;
    const float to_reverb = channel.gain * channel.reverb, to_echo = channel.gain * channel.echo;
    const bool duck = pumping && ducks(part);
    float* out_left = duck ? ducked_left.data() : left.data();
    float* out_right = duck ? ducked_right.data() : right.data();
    const size_t count = std::min(sound.size(), frames - start);
    for (size_t i = 0; i < count; ++i) {
      float s = sound[i];
      out_left[start + i] += s * to_left;
      out_right[start + i] += s * to_right;
      reverb[start + i] += s * to_reverb;
      echo[start + i] += s * to_echo;
    }
  };
  for (const Note& note : score.notes) {
    const size_t start = to_frames(note.start);
    if (start >= frames) continue;
    const uint64_t noise_seed = seeds.next();
    if (note.part == Part::Voice) {
      sung.push_back({note.start, note.length, note.pitch, note.velocity});
      continue;
    }
    if (is_drum(note.part)) {
      scratch.assign(drum_frames(note.part, style.kit), 0.0f);
      render_drum(note.part, style.kit, note.velocity, noise_seed, scratch);
    } else {
      const Timbre& timbre = timbre_for(note.part, style);
      scratch.assign(voice_frames(timbre, note.length), 0.0f);
      render_voice(timbre, midi_to_hz(note.pitch), note.length, note.velocity, noise_seed, scratch);
      if (doubled(note.part)) {
        // Chords and pads are played twice, a little apart in time and
        // tuning, one take to each side: the band is wide, the middle left
        // to the bass, the kick and the voice.
        mix(note.part, scratch, start, -kDoubleSpread, kDoubleShare);
        scratch.assign(voice_frames(timbre, note.length), 0.0f);
        render_voice(timbre, midi_to_hz(note.pitch + 0.07), note.length, note.velocity, noise_seed ^ 0x5eed, scratch);
        const size_t late = start + to_frames(kDoubleDelay);
        if (late < frames) mix(note.part, scratch, late, kDoubleSpread, kDoubleShare);
        continue;
      }
    }
    mix(note.part, scratch, start);
  }
  // The sung line goes to the room now and into the middle of the mix at the
  // end, at the level that carries over the band.
  std::vector<float> voice;
  if (!sung.empty()) {
    voice.assign(frames, 0.0f);
    sing(*style.singer, sung, style.seed, voice);
    mix(Part::Voice, voice, 0, std::nullopt, 1.0f, false);
    const float gain = channel_for(Part::Voice, style).gain;
    for (float& s : voice) s *= gain;
  }
  // A long song's buses are tens of megabytes each, and the generator mixes
  // several songs at once: each goes as soon as it is mixed in.
  if (pumping) {
    const std::vector<float> gain = side_chain(style, score, frames);
    for (size_t n = 0; n < frames; ++n) {
      left[n] += ducked_left[n] * gain[n];
      right[n] += ducked_right[n] * gain[n];
    }
    ducked_left = {};
    ducked_right = {};
  }
  // A dotted eighth: the echo falls between the beats.
  const size_t echo_delay = to_frames(0.75 * 60.0 / style.bpm);
  {
    std::vector<float> echo_left(frames, 0.0f), echo_right(frames, 0.0f);
    add_echo(echo, echo_delay, 0.38f, echo_left, echo_right);
    echo = {};
    for (size_t n = 0; n < frames; ++n) {
      left[n] += echo_left[n];
      right[n] += echo_right[n];
      reverb[n] += 0.3f * (echo_left[n] + echo_right[n]);
    }
  }
  const Production& production = style.genre->production;
  const float room = std::clamp(production.room + (style.reverb - style.genre->reverb), 0.0f, 0.9f);
  add_reverb(reverb, room, production.damping, left, right);
  reverb = {};
  for (std::vector<float>* side : {&left, &right, &voice})
    equalise(*side, production.low_db, production.mid_db, production.mid_hz, production.high_db);
  widen(left, right, 0.45);
  Rendered out;
  if (!voice.empty()) {
    // A fader set by the meter: the voice lands kVoiceOverBand from the
    // band's loudness, within what a fader would move.
    const double sung = integrated_loudness(voice, voice, {}), band = integrated_loudness(left, right, {});
    const double lift = std::clamp(kVoiceOverBand - (sung - band), -6.0, 12.0);
    const float gain = static_cast<float>(std::pow(10.0, lift / 20.0));
    for (size_t n = 0; n < frames; ++n) {
      left[n] += gain * voice[n];
      right[n] += gain * voice[n];
    }
    out.voice_to_band_lu = sung + lift - band;
    voice = {};
  }
  match_tonal_balance(left, right, style.tone);
  set_correlation(left, right, style.correlation);
  lift_choruses(score.sections, left, right);
  out.audio = master(std::move(left), std::move(right), mastering);
  return out;
}

}  // namespace contentgen::audio
