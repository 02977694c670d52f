// Audio files written for the audio tests: silent 16-bit mono WAV clips of
// a chosen length and rate, and broken files, in a fresh temporary folder
// that doubles as a content folder.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace velora::platform::testing {

inline void put_u32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void put_u16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xff));
  out.put(static_cast<char>(v >> 8));
}

inline void write_silent_wav(const std::filesystem::path& file, uint32_t frames, uint32_t rate) {
  std::ofstream out(file, std::ios::binary);
  const uint32_t data_bytes = frames * 2;
  out.write("RIFF", 4);
  put_u32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put_u32(out, 16);  // format chunk size
  put_u16(out, 1);   // PCM
  put_u16(out, 1);   // mono
  put_u32(out, rate);
  put_u32(out, rate * 2);  // bytes a second
  put_u16(out, 2);         // bytes a frame
  put_u16(out, 16);        // bits a sample
  out.write("data", 4);
  put_u32(out, data_bytes);
  for (uint32_t i = 0; i < data_bytes; ++i) out.put(0);
}

inline void write_text_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The clips every audio test uses, by resource name.
struct ClipFolder {
  std::filesystem::path root;
  ClipFolder() {
    root = std::filesystem::temp_directory_path() / ("velora-audio-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    write_silent_wav(root / "OneSecond.wav", 48000, 48000);
    write_silent_wav(root / "HalfSecondAt22k.wav", 11025, 22050);  // a rate other than the device's
    write_silent_wav(root / "TenSeconds.wav", 80000, 8000);
    write_silent_wav(root / "Silent.wav", 0, 48000);  // a valid header, no frames
    write_text_file(root / "Empty.wav", "");
    write_text_file(root / "Corrupt.ogg", "this is not an ogg stream at all");
  }
  ~ClipFolder() { std::filesystem::remove_all(root); }
};

}  // namespace velora::platform::testing
