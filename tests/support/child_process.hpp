// Running the real `velora` binary (or another of the build) from a test: spawn it with arguments and
// extra environment, read its standard output line by line, signal it, and
// wait for its exit status.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velora::testing_support {

class Child {
 public:
  // What read_line() reads: standard output alone, or with standard error.
  enum class Read { Output, OutputAndErrors };

  // Another program of the build than `velora` (VELORA_TEST_BIN_DIR/name).
  struct Program {
    std::string name = "velora";
  };

  Child(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env = {},
        Read read = Read::Output)
      : Child(Program{}, args, env, read) {}
  Child(const Program& program, const std::vector<std::string>& args,
        const std::vector<std::pair<std::string, std::string>>& env = {}, Read read = Read::Output) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      if (read == Read::OutputAndErrors) dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      const std::string exe = VELORA_TEST_BIN_DIR "/" + program.name;
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    stdout_ = fdopen(out[0], "r");
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      wait_exit();
    }
    if (stdout_) fclose(stdout_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The next line of its standard output, without the newline; nullopt at the end.
  std::optional<std::string> read_line() {
    if (!stdout_) return std::nullopt;
    std::string line;
    for (int c; (c = fgetc(stdout_)) != EOF;) {
      if (c == '\n') return line;
      line += static_cast<char>(c);
    }
    return line.empty() ? std::nullopt : std::optional<std::string>(line);
  }
  pid_t pid() const { return pid_; }
  void signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  // The exit code, or -1 when it was killed by a signal.
  int wait_exit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* stdout_ = nullptr;
  bool exited_ = false;
};

}  // namespace velora::testing_support
