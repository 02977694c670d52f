// The sung line: a note that starts after a breath opens no louder than it
// is held (what rang in the vocal tract from the note before must not burst
// out at the start of the next).
#include "audio/voice.hpp"

#include <gtest/gtest.h>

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

}  // namespace
