#include "games/beat/song_file.hpp"

#include "core/my_utils.hpp"
#include "platform/audio/clip_header.hpp"
#include "platform/net/net.hpp"

namespace velora {

void SongFileCheck::start(std::filesystem::path file) {
  auto state = std::make_shared<State>();
  state_ = state;
  jobs_.run([state, file = std::move(file)] {
    platform::Result<platform::ClipHeader> header = platform::read_clip_header(file);
    state->ok = header.ok() && header->frames > 0;
    if (!state->ok) state->error = header.ok() ? "the song is empty" : header.error();
    state->done.store(true);
  });
}

platform::AudioClip SongClip(platform::Engine& engine, int songNumber) {
  platform::Result<platform::StorageLocation> root = engine.system<platform::Net>().bucket_root();
  if (!root) return {};
  return engine.resources().audio("served/storage/" + root->bucket() + "/VeloraBand/ZivoRuvAved/" +
                                  composed_key("nb", songNumber));
}

}  // namespace velora
