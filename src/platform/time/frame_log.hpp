// The frame log: a record of every frame and of a few events, each stamped on
// CLOCK_MONOTONIC, for measuring the running program from outside (a test
// lines the frames up against a recording of what the sound server played).
//
// Off unless the environment names a file: VELORA_FRAME_LOG=/path/log.txt.
// One line per record, "<seconds> <event> <value>", seconds on
// CLOCK_MONOTONIC with microseconds. Records go into a large stdio buffer
// that is written out when it fills and at exit, so a run of a few minutes
// touches the disk only at its end.
//
// Events: "frame" (the game time, as a frame begins), "down" (a pointer
// pressed, handled this frame), "play" (a source told to play, the clip id),
// "song" (the rhythm game's song clock, seconds, as it moves the orbs).
#pragma once

#include <string_view>

namespace velora::platform::frame_log {

// Seconds on CLOCK_MONOTONIC.
double monotonic_seconds();
bool enabled();
// Writes one record stamped now; nothing when the log is off.
void record(std::string_view event, double value);

}  // namespace velora::platform::frame_log
