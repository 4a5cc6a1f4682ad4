/*
 * Decides whether an update can be accepted and whether it is newer. The server's answer is an
 * envelope holding a description as text and a signature over that text; only once the signature
 * holds is the text parsed for a version and this platform's download. That download has its own
 * signature inside the signed description, so one public key vouches for both steps. Faults in
 * key, envelope or signature are thrown as UpdateError, while versions are compared without
 * throwing for odd text.
 */
#include "host/commands/release.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/i18n/tx.h"

namespace qf::host {
namespace {

// A repeated sodium_init returns 1, so only a negative result counts as failure.
void needSodium() {
  // sodium_init may be called any number of times, from any thread.
  if (sodium_init() < 0) throw UpdateError(tx("The signature checker could not start."));
}

std::string keyBytes(std::string_view publicKey) {
  std::string key;
  if (!fromBase64(publicKey, key) || key.size() != crypto_sign_PUBLICKEYBYTES)
    throw UpdateError(tx("This build's update key is not a valid Ed25519 public key."));
  return key;
}

// Text that is not base64 gives false, just like a signature that does not match, so callers have
// one failure to handle.
bool signatureHolds(std::string_view message, std::string_view signatureBase64, const std::string& key) {
  std::string signature;
  return fromBase64(signatureBase64, signature) && ed25519Verifies(message, signature, key);
}

// The numeric parts of "1.2.3-beta", and whether a suffix followed them.
std::vector<long> versionParts(std::string_view v, bool& pre) {
  // "v1.2.3-beta" gives 1, 2, 3 with `pre` set. "1.2+x" gives 1, 2 without it, since only '-' and
  // '~' mark a pre-release after a number. A part that does not start with a digit, as in "1.x",
  // sets it too.
  std::vector<long> parts;
  pre = false;
  if (!v.empty() && (v.front() == 'v' || v.front() == 'V')) v.remove_prefix(1);
  std::size_t i = 0;
  while (i < v.size()) {
    // Digits stop being taken once n reaches 100000000, so it never passes 999999999 and fits a
    // 32-bit long. Digits left over end the parsing.
    long n = 0;
    std::size_t start = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 100000000) n = n * 10 + (v[i++] - '0');
    if (i == start) {
      pre = true;
      break;
    }
    parts.push_back(n);
    if (i < v.size() && v[i] == '.') {
      ++i;
    } else {
      if (i < v.size()) pre = v[i] == '-' || v[i] == '~';
      break;
    }
  }
  return parts;
}

}  // namespace

bool fromBase64(std::string_view text, std::string& bytes) {
  needSodium();
  // Room for the largest result plus a remainder: 44 characters get 36 bytes, and a 32-byte key
  // needs only 32 of them.
  bytes.assign(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium stops at a foreign character and still reports success, so `end`
  // must be compared with the end of the text. No characters are ignored, so even a trailing
  // newline is refused.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    bytes.clear();
    return false;
  }
  bytes.resize(length);
  return true;
}

bool ed25519Verifies(std::string_view message, std::string_view signature, std::string_view publicKey) {
  needSodium();
  // Sodium gets bare pointers for these two and reads fixed lengths, so shorter input must be
  // turned away first.
  if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                     reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

// The key is decoded first, so a bad key is reported whatever the server sent. Parsing is told not
// to throw; malformed JSON becomes a value that is no object and fails the checks below.
Release readSignedRelease(std::string_view latestJson, std::string_view publicKey, std::string_view platform) {
  const std::string key = keyBytes(publicKey);
  const nlohmann::json envelope = nlohmann::json::parse(latestJson, nullptr, false);
  const auto text = envelope.is_object() ? envelope.find("release") : envelope.end();
  const auto signature = envelope.is_object() ? envelope.find("signature") : envelope.end();
  if (!envelope.is_object() || text == envelope.end() || !text->is_string() || signature == envelope.end() ||
      !signature->is_string())
    throw UpdateError(tx("The update server's answer is not a release description."));
  // The signature covers this string's exact bytes, so it is verified before parsing and never
  // rebuilt from parsed JSON.
  const std::string& described = text->get_ref<const std::string&>();
  if (!signatureHolds(described, signature->get<std::string>(), key))
    throw UpdateError(tx("The release description's signature is not valid."));

  // Signed, so from here on a fault is the release's, not an attacker's.
  const nlohmann::json d = nlohmann::json::parse(described, nullptr, false);
  if (!d.is_object() || !d.contains("version") || !d["version"].is_string() || d["version"].get<std::string>().empty())
    throw UpdateError(tx("The release description has no version."));
  Release release;
  release.version = d["version"].get<std::string>();
  if (d.contains("body") && d["body"].is_string()) release.body = d["body"].get<std::string>();
  if (d.contains("platforms") && d["platforms"].is_object()) {
    const nlohmann::json& platforms = d["platforms"];
    // A platform that is missing or lacks either string is no error here: url and signature are
    // both left unset, and the caller has to look for that.
    auto it = platforms.find(std::string(platform));
    if (it != platforms.end() && it->is_object() && it->contains("url") && (*it)["url"].is_string() &&
        it->contains("signature") && (*it)["signature"].is_string()) {
      release.url = (*it)["url"].get<std::string>();
      release.signature = (*it)["signature"].get<std::string>();
    }
  }
  return release;
}

void verifyDownload(std::string_view bytes, const Release& release, std::string_view publicKey) {
  if (!signatureHolds(bytes, release.signature, keyBytes(publicKey)))
    throw UpdateError(tx("The downloaded update's signature is not valid; nothing was installed."));
}

// Missing parts count as 0, so "1.2" equals "1.2.0", and "1.10" is above "1.9" because parts
// compare as numbers. With equal numbers a pre-release ranks below the plain version, but two
// pre-releases tie: "1.2-a" and "1.2-b" give 0.
int compareVersions(std::string_view a, std::string_view b) {
  bool preA = false;
  bool preB = false;
  std::vector<long> pa = versionParts(a, preA);
  std::vector<long> pb = versionParts(b, preB);
  const std::size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
  for (std::size_t i = 0; i < n; ++i) {
    const long x = i < pa.size() ? pa[i] : 0;
    const long y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  if (preA != preB) return preA ? -1 : 1;
  return 0;
}

// Fixed when compiled, so a 32-bit x86 build reports linux-i686 even on a 64-bit machine.
std::string platformName() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#elif defined(__arm__)
  return "linux-armv7";
#else
  return "linux-unknown";
#endif
}

}  // namespace qf::host
