#pragma once
// The signed release description behind the update endpoint, and the
// signature checks that come before anything in it is believed.
//
// The endpoint's latest.json is an envelope:
//   {"release": "<the description, as JSON text>",
//    "signature": "<Base64 Ed25519 signature of exactly those bytes>"}
// and the description, once its signature holds:
//   {"version": "0.2.0", "body": "release notes",
//    "platforms": {"linux-x86_64": {"url": "https://…", "signature": "<Base64 signature of the file>"}}}
// Signing the description's own bytes leaves nothing to canonicalise. The
// public key is the Base64 text of the 32-byte Ed25519 key.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qf::host {

// A refused or failed update step; the text is for the user.
struct UpdateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Release {
  std::string version;
  std::string body;       // release notes, maybe empty
  std::string url;        // the new program for this machine; empty when the release has none
  std::string signature;  // Base64 signature of the file at `url`
};

// Standard Base64 (with padding) to bytes; false when the text is not Base64.
bool fromBase64(std::string_view text, std::string& bytes);

// True when `signature` (64 bytes) is the Ed25519 signature of `message`
// under `publicKey` (32 bytes).
bool ed25519Verifies(std::string_view message, std::string_view signature, std::string_view publicKey);

// The description inside a latest.json, only once its signature verifies
// under `publicKey` (Base64); the download for `platform` picked out.
// Throws UpdateError.
Release readSignedRelease(std::string_view latestJson, std::string_view publicKey, std::string_view platform);

// Throws UpdateError unless `bytes` carry the release's file signature.
void verifyDownload(std::string_view bytes, const Release& release, std::string_view publicKey);

// Orders dotted version numbers ("0.10.1" after "0.9"); missing parts count
// as 0, and a pre-release ("1.0.0-beta") comes before its release.
int compareVersions(std::string_view a, std::string_view b);

// This build's key in a description's platforms: "linux-x86_64", "linux-aarch64".
std::string platformName();

}  // namespace qf::host
