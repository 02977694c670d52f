/*
 * Runs the Net system of a harness against a local server: text and file requests, storage links
 * and offline mode. A worker finishes the transfers, but a request shows its result only after the
 * harness has stepped a frame. The tests set the server base before their first request, because
 * {server} in an address is expanded from it.
 */
#include "platform/services/net.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "support/served_fixture.hpp"

namespace velora::platform {
namespace {
using testing::ServerFixture;

// Steps frames until `done` holds; real-time bounded, never asserted on.
template <class Pred>
bool step_until(Harness& h, Pred done) {
  for (int i = 0; i < 10000 && !done(); ++i) {
    h.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more after the loop, so a result that came with the last step still counts.
  return done();
}

TEST(Net, RequestsAreDeliveredBetweenFramesWithTheServerTokenExpanded) {
  ServerFixture f;
  Harness h;
  h.resources().set_server_base(f.server->base());
  auto& net = h.engine().system<Net>();
  HttpRequest probe = net.get_text(h.services().settings().probe_url);
  // Only once the worker has the reply does "not done yet" say anything, so
  // wait for it (bounded) and require that it came.
  for (int i = 0; i < 10000 && net.http().awaiting_delivery() == 0; ++i) {
    // Only sleeps: a step here would deliver the reply and defeat the check that it waits for the
    // frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(net.http().awaiting_delivery(), 1u) << "the worker never finished the request";
  EXPECT_FALSE(probe.done()) << "a finished transfer waits for the frame";
  h.step();
  EXPECT_TRUE(probe.done()) << "the next frame delivers it";
  EXPECT_TRUE(probe.ok()) << probe.error();
  EXPECT_FALSE(probe.text().empty()) << "the probe page has a body";
}

TEST(Net, LinksComeFromTheStorageApiOfTheSettings) {
  ServerFixture f;
  HarnessDef def;
  def.settings.bucket_root = "gs://bkt";
  Harness h(std::move(def));
  h.resources().set_server_base(f.server->base());
  auto& net = h.engine().system<Net>();
  auto root = net.bucket_root();
  ASSERT_TRUE(root.ok()) << root.error();
  LinkRequest link = net.download_link(root->child("VeloraBand").child("ZivoRuvAved").child("nb1.mp3"));
  ASSERT_TRUE(step_until(h, [&] { return link.done(); }));
  ASSERT_TRUE(link.ok()) << link.error();
  const auto dest = h.services().data_dir() / "nb1.mp3";
  // The download needs the address from the finished link request, so the two run one after the
  // other.
  HttpRequest song = net.get_file(link.link(), dest);
  ASSERT_TRUE(step_until(h, [&] { return song.done(); }));
  EXPECT_TRUE(song.ok()) << song.error();
  EXPECT_EQ(std::filesystem::file_size(dest), 5000u);
}

TEST(Net, OfflineEveryRequestFailsAtOnce) {
  ServerFixture f;
  Harness h;
  h.resources().set_server_base(f.server->base());
  auto& net = h.engine().system<Net>();
  net.http().set_offline(true);
  EXPECT_TRUE(net.get_image("{server}/rewards/r0.jpg").done());
  LinkRequest link = net.download_link(net.bucket_root()->child("x"));
  // No frame has been stepped, so the failure must be set within the call itself.
  EXPECT_EQ(link.state(), HttpState::Faulted);
  EXPECT_EQ(f.server->requests(), 0u);
}

}  // namespace
}  // namespace velora::platform
