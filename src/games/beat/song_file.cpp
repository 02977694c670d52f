#include "games/beat/song_file.hpp"

#include "platform/audio/clip_decoder.hpp"

namespace velora {

std::string song_fault(const std::filesystem::path& file, double shortest_seconds, platform::ClipHeader* header) {
  platform::Result<platform::ClipHeader> read = platform::read_clip_header(file);
  if (!read) return "not audio: " + read.error();
  if (read->frames <= 0 || read->sample_rate <= 0) return "not audio: the file holds no sound";
  const double seconds = static_cast<double>(read->frames) / read->sample_rate;
  if (seconds < shortest_seconds) return "not a song: " + std::to_string(seconds) + " s of sound";
  // A header can read well over a stream that does not (a wrong file
  // behind a sound first frame): the whole file must decode. Counted a
  // block at a time, so the check never holds the song's samples.
  platform::Result<int64_t> decoded = platform::count_decodable_frames(file);
  if (!decoded) return "not audio to its end: " + decoded.error();
  if (header) *header = *read;
  return {};
}

void SongFileCheck::start(std::filesystem::path file) {
  auto state = std::make_shared<State>();
  state_ = state;
  jobs_.run([state, file = std::move(file)] {
    // A song the player has is played whatever its length.
    state->error = song_fault(file, 0, &state->header);
    state->ok = state->error.empty();
    state->done.store(true);
  });
}

}  // namespace velora
