// The sung line: a note that starts after a breath opens no louder than it
// is held (what rang in the vocal tract from the note before must not burst
// out at the start of the next), and a held note grows its vibrato.
#include "audio/voice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_buffer.hpp"

namespace {

using namespace contentgen::audio;

double rms(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t k = from; k < to; ++k) sum += double(x[k]) * x[k];
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

TEST(Voice, NotesAfterABreathOpenNoLouderThanTheyAreHeld) {
  double worst = -HUGE_VAL;
  std::string where;
  for (const Singer& singer : singers())
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      // Twelve notes of 0.6 s, each after 0.4 s of silence, over three pitches.
      std::vector<SungNote> notes;
      for (int i = 0; i < 12; ++i) notes.push_back({0.5 + i * 1.0, 0.6, singer.centre_pitch + i % 3, 0.9f});
      std::vector<float> out(to_frames(13.0), 0.0f);
      sing(singer, notes, seed, out);
      for (size_t i = 0; i < notes.size(); ++i) {
        size_t first = to_frames(notes[i].start - 0.1);
        while (first < out.size() && out[first] == 0.0f) ++first;  // the note's first sound, consonant or vowel
        const double held = rms(out, to_frames(notes[i].start + 0.2), to_frames(notes[i].start + 0.4));
        const double opening = 20.0 * std::log10(rms(out, first, first + to_frames(0.003)) / held);
        if (opening > worst)
          worst = opening,
          where = std::string(singer.name) + ", syllables " + std::to_string(seed) + ", note " + std::to_string(i);
      }
    }
  EXPECT_LE(worst, 1.0) << "dB of a note's first 3 ms over its held level, at " << where;
}

// A held note starts straight and then shakes 40 to 60 cents either way, as
// a singer's vibrato does: the pitch read by autocorrelation over 40 ms.
double pitch_at(const std::vector<float>& x, double at, double nominal) {
  const size_t from = to_frames(at), window = to_frames(0.04);
  const int shortest = static_cast<int>(kSampleRate / (nominal * 1.25)),
            longest = static_cast<int>(kSampleRate / (nominal * 0.8));
  std::vector<double> r(static_cast<size_t>(longest) + 2, 0.0);
  for (int lag = shortest - 1; lag <= longest + 1; ++lag)
    for (size_t i = 0; i < window; ++i)
      r[static_cast<size_t>(lag)] += double(x[from + i]) * x[from + i + static_cast<size_t>(lag)];
  int best = shortest;
  for (int lag = shortest; lag <= longest; ++lag)
    if (r[static_cast<size_t>(lag)] > r[static_cast<size_t>(best)]) best = lag;
  const double a = r[static_cast<size_t>(best - 1)], b = r[static_cast<size_t>(best)],
               c = r[static_cast<size_t>(best + 1)];
  return kSampleRate / (best + 0.5 * (a - c) / (a - 2.0 * b + c));
}

TEST(Voice, HeldNotesGrowAVibratoOfFortyToSixtyCents) {
  for (const Singer& singer : singers()) {
    const std::vector<SungNote> notes = {{0.2, 1.6, singer.centre_pitch, 0.9f}};
    std::vector<float> out(to_frames(2.2), 0.0f);
    sing(singer, notes, 3, out);
    const double nominal = 440.0 * std::exp2((singer.centre_pitch - 69) / 12.0);
    auto swing = [&](double from, double to) {
      double low = HUGE_VAL, high = -HUGE_VAL;
      for (double t = from; t < to; t += 0.005) {
        const double cents = 1200.0 * std::log2(pitch_at(out, t, nominal) / nominal);
        low = std::min(low, cents), high = std::max(high, cents);
      }
      return 0.5 * (high - low);
    };
    EXPECT_LT(swing(0.25, 0.33), 10.0) << singer.name << ": the first 0.15 s of a note stay straight";
    const double held = swing(0.8, 1.6);
    EXPECT_GE(held, 40.0) << singer.name << ": vibrato depth of a held note, cents";
    EXPECT_LE(held, 60.0) << singer.name << ": vibrato depth of a held note, cents";
  }
}

}  // namespace
