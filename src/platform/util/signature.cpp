#include "platform/util/signature.hpp"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace velora::platform {
namespace {

std::string to_hex(const unsigned char* bytes, size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

// One HMAC-SHA256 context a thread, set up once. OpenSSL's one-shot HMAC()
// looks the algorithms up by name at every call, under a lock that the
// server's threads then queue on; a context kept and given a new key each
// time looks nothing up.
EVP_MAC_CTX* thread_hmac() {
  struct Kept {
    EVP_MAC_CTX* ctx = nullptr;
    ~Kept() { EVP_MAC_CTX_free(ctx); }
  };
  thread_local Kept kept;
  if (!kept.ctx) {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    kept.ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    EVP_MAC_free(mac);  // the context holds its own reference
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (kept.ctx && EVP_MAC_CTX_set_params(kept.ctx, params) != 1) {
      EVP_MAC_CTX_free(kept.ctx);
      kept.ctx = nullptr;
    }
  }
  return kept.ctx;
}

}  // namespace

std::string hmac_sha256_hex(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  size_t length = 0;
  EVP_MAC_CTX* ctx = thread_hmac();
  // An empty key is still a key: the pointer must not be null.
  static const unsigned char kNoKey = 0;
  const auto* key_bytes = key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
  if (!ctx || EVP_MAC_init(ctx, key_bytes, key.size(), nullptr) != 1 ||
      EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
      EVP_MAC_final(ctx, digest, &length, sizeof digest) != 1) {
    // Without a working HMAC there is no token to give or check: a system
    // fault no caller could work around.
    throw std::runtime_error("no HMAC-SHA256");
  }
  return to_hex(digest, length);
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string random_hex(size_t count) {
  std::vector<unsigned char> bytes(count);
  // Without entropy there is no safe id or key to give: a programming or
  // system fault that no caller could work around.
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no random bytes");
  return to_hex(bytes.data(), count);
}

}  // namespace velora::platform
