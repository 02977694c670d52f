#include "games/beat/song_file.hpp"

#include "platform/audio/clip_decoder.hpp"

namespace velora {

void SongFileCheck::start(std::filesystem::path file) {
  auto state = std::make_shared<State>();
  state_ = state;
  jobs_.run([state, file = std::move(file)] {
    platform::Result<platform::ClipHeader> header = platform::read_clip_header(file);
    state->ok = header.ok() && header->frames > 0;
    if (!state->ok) state->error = header.ok() ? "the song is empty" : header.error();
    // A header can read well over a stream that does not (a wrong file
    // behind a sound first frame): the whole file must decode. Counted a
    // block at a time, so the check never holds the song's samples.
    if (state->ok) {
      platform::Result<int64_t> decoded = platform::count_decodable_frames(file);
      state->ok = decoded.ok();
      if (decoded) state->header = *header;
      else state->error = decoded.error();
    }
    state->done.store(true);
  });
}

}  // namespace velora
