#pragma once
// Test helpers: a fresh Ed25519 key pair and releases signed with it, as the
// release tooling would sign them.
#include <sodium.h>

#include <string>

#include <nlohmann/json.hpp>

namespace qf::host {

struct SigningKey {
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  std::string publicBase64;
};

inline std::string toBase64(const std::string& bytes) {
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

inline SigningKey newSigningKey() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
  SigningKey key;
  unsigned char pub[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_keypair(pub, key.secret);
  key.publicBase64 = toBase64(std::string(reinterpret_cast<char*>(pub), sizeof pub));
  return key;
}

inline std::string signBase64(const SigningKey& key, const std::string& message) {
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       key.secret);
  return toBase64(std::string(reinterpret_cast<char*>(sig), sizeof sig));
}

// latest.json for a description's text.
inline std::string signedLatest(const SigningKey& key, const std::string& description) {
  return nlohmann::json{{"release", description}, {"signature", signBase64(key, description)}}.dump();
}

}  // namespace qf::host
