// HMAC-SHA256 against published answers: every player's token is this HMAC
// of their id under the server's key, so a different digest for the same
// input would turn away every player who registered before.
#include "platform/util/signature.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace velora::platform {
namespace {

struct Known {
  const char* name;
  std::string key, message, digest;
};

const std::vector<Known>& known_answers() {
  static const std::vector<Known> answers = {
      // RFC 4231, test cases 2 and 6 (a key longer than SHA-256's block).
      {"a short key", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"a key longer than a block", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"an empty key and message", "", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  return answers;
}

TEST(Signature, HmacSha256GivesThePublishedDigests) {
  for (const Known& k : known_answers()) EXPECT_EQ(hmac_sha256_hex(k.key, k.message), k.digest) << k.name;
  // Each call starts afresh: an earlier key leaves nothing behind.
  for (const Known& k : known_answers()) EXPECT_EQ(hmac_sha256_hex(k.key, k.message), k.digest) << k.name << ", again";
}

TEST(Signature, ThreadsSigningAtOnceAllGetThePublishedDigests) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const Known& k = known_answers()[static_cast<size_t>(i) % known_answers().size()];
        if (hmac_sha256_hex(k.key, k.message) != k.digest) ++wrong[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace velora::platform
