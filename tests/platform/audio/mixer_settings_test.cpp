// The mixer's two settings: read from settings.json, and out-of-range
// values replaced by the defaults rather than handed to the sound card.
#include <gtest/gtest.h>

#include "platform/settings/settings.hpp"

namespace velora::platform {
namespace {

TEST(MixerSettings, BufferAndCalibrationAreReadAndBounded) {
  struct Case {
    const char* json;
    int buffer;
    double calibration;
  };
  const Case cases[] = {
      {"{}", 512, 0},
      {R"({"audio_buffer_frames": 256, "audio_calibration": 0.045})", 256, 0.045},
      {R"({"audio_buffer_frames": 8192, "audio_calibration": -0.02})", 8192, -0.02},
      {R"({"audio_buffer_frames": 16, "audio_calibration": 3})", 512, 0},
      {R"({"audio_buffer_frames": 100000})", 512, 0},
      {R"({"audio_buffer_frames": "large", "audio_calibration": "soon"})", 512, 0},
  };
  for (const Case& c : cases) {
    const auto s = Settings::parse(c.json);
    ASSERT_TRUE(s.ok()) << c.json;
    EXPECT_EQ(s->audio_buffer_frames, c.buffer) << c.json;
    EXPECT_DOUBLE_EQ(s->audio_calibration, c.calibration) << c.json;
  }
}

}  // namespace
}  // namespace velora::platform
