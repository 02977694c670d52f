#include "games/beat/song_file.hpp"

namespace velora {

void SongFileCheck::start(std::filesystem::path file) {
  auto state = std::make_shared<State>();
  state_ = state;
  jobs_.run([state, file = std::move(file)] {
    platform::Result<platform::ClipHeader> header = platform::read_clip_header(file);
    state->ok = header.ok() && header->frames > 0;
    if (state->ok) state->header = *header;
    else state->error = header.ok() ? "the song is empty" : header.error();
    state->done.store(true);
  });
}

}  // namespace velora
