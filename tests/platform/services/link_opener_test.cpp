// Links and shared pictures reach the desktop through a real xdg-open: a
// stub script first on PATH stands in for it (records its arguments, or
// fails), or PATH holds none at all.
#include "platform/services/link_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/services/alerts.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/share.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

// A folder put alone on PATH for the test's life, with or without an xdg-open.
class StubPath {
 public:
  // `exit_code` < 0: no xdg-open at all.
  explicit StubPath(int exit_code) {
    folder_ = fs::temp_directory_path() / ("velora-stub-path-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (exit_code >= 0) {
      const fs::path stub = folder_ / "xdg-open";
      std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record().string() << "'\nexit " << exit_code
                          << "\n";
      ::chmod(stub.c_str(), 0755);
    }
    if (const char* old = std::getenv("PATH")) old_path_ = old;
    // /bin stays reachable for the stub's own shell, after our folder.
    ::setenv("PATH", (folder_.string() + (exit_code >= 0 ? ":/usr/bin:/bin" : "")).c_str(), 1);
  }
  ~StubPath() {
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(folder_);
  }
  fs::path record() const { return folder_ / "called.txt"; }
  std::string calls() const {
    std::ifstream in(record());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path folder_;
  std::string old_path_;
};

struct DesktopRun {
  Harness h{[] {
    HarnessDef def;
    def.browser = std::make_unique<DesktopBrowser>();
    return def;
  }()};
  std::string alert() { return h.engine().system<Alerts>().open_title(); }
  std::string message() { return h.text("Alert/Message").value_or(""); }
  // Steps until the alert opens (when one is due) or the opener has run.
  void settle(const StubPath& path, bool alert_due) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; std::chrono::steady_clock::now() < end && alert().empty(); ++i) {
      h.step();
      if (!alert_due && (!path.calls().empty() || i > 40)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    h.step(3);
  }
};

TEST(LinkOpener, OpensWebAddressesWithTheDesktopOrSaysWhereTheyAre) {
  const std::string url = "https://velora.example/privacy?lang=en&x=1";
  struct Case {
    const char* what;
    int xdg_open;  // its exit code; -1: none on PATH
    std::string address;
    bool called;
    bool alert;
  };
  const Case cases[] = {
      {"a browser opens it", 0, url, true, false},
      {"no opener on the desktop", -1, url, false, true},
      {"the opener fails", 3, url, true, true},
      {"not a web address: refused, nothing started", 0, "file:///etc/passwd", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StubPath path(c.xdg_open);
    DesktopRun run;
    run.h.engine().system<LinkOpener>().open(c.address);
    run.settle(path, c.alert);
    EXPECT_EQ(path.calls(), c.called ? c.address + "\n" : "") << "one argument: the address, never a shell string";
    if (c.alert) {
      EXPECT_EQ(run.alert(), "Cannot open the link");
      EXPECT_NE(run.message().find(c.address), std::string::npos) << run.message();
      EXPECT_EQ(run.h.services().clipboard(), c.address) << "the address is on the clipboard";
    } else {
      EXPECT_EQ(run.alert(), "");
    }
  }
}

TEST(Share, WithNoWorkingOpenerSaysWhereThePictureWasSaved) {
  for (int xdg_open : {-1, 4}) {  // none on PATH; one that fails (no handler for JPEG)
    SCOPED_TRACE(xdg_open);
    StubPath path(xdg_open);
    Harness h;
    auto& share = h.engine().system<Share>();
    share.set_launcher(std::make_unique<SpawnLauncher>());
    share.share_image(RuntimeImage::adopt(Pixels::blank(8, 8)), "202503012.jpg", "From Lumivan with love", "");
    share.wait_idle();
    auto& alerts = h.engine().system<Alerts>();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (alerts.open_title().empty() && std::chrono::steady_clock::now() < end) {
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const fs::path file = h.services().data_dir() / "Shared" / "202503012.jpg";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(alerts.open_title(), "Cannot share the picture");
    EXPECT_NE(h.text("Alert/Message").value_or("").find(file.string()), std::string::npos) << "it says where";
  }
}

}  // namespace
}  // namespace velora::platform
