// Runs the program: data folder, settings, store, content, engine, main loop.
#pragma once

#include "app/options.hpp"

namespace velora::app {

// The process exit code: 0 on a normal end.
int run(const Options& options);

}  // namespace velora::app
