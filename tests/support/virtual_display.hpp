// An X display for window tests: Xvfb on a display of its own choosing
// (-displayfd), and, when asked, a window manager (openbox) on it, so
// windows get frames and title bars as on a desktop. Both are stopped by pid.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace velora::testing_support {

// -noreset: the server stays as it is when its last client leaves (SDL opens
// and closes a probing connection before its real one).
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "720x1280x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    xvfb_ = fork();
    if (xvfb_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      quiet();
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The display number, once ready, up to its newline: Xvfb writes the two
    // apart, and dies when the newline finds the pipe already closed.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    for (pid_t pid : {manager_, xvfb_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& display() const { return display_; }

  // Starts openbox on the display and waits (bounded) until it manages it;
  // false when there is no openbox or no wmctrl to ask.
  bool start_window_manager() {
    if (display_.empty() || std::system("command -v openbox >/dev/null && command -v wmctrl >/dev/null") != 0) {
      return false;
    }
    manager_ = fork();
    if (manager_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      quiet();
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    // wmctrl names the manager once one manages the display.
    const std::string probe = "DISPLAY=" + display_ + " wmctrl -m >/dev/null 2>&1";
    for (int i = 0; i < 200; ++i) {
      if (std::system(probe.c_str()) == 0) return true;
      usleep(50 * 1000);
    }
    return false;
  }

 private:
  static void quiet() {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
  }
  pid_t xvfb_ = -1, manager_ = -1;
  std::string display_;
};

}  // namespace velora::testing_support
