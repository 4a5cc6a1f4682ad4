/*
 * Walks the update path in its working order: a signed envelope is opened with the public key,
 * then downloaded bytes are checked against the file signature a release carries. The refusals are
 * made by changing one thing in an input that is otherwise accepted, and the first test also pins
 * the exact text the user reads. Base64 decoding and version ordering are tested on their own,
 * without keys.
 */
#include "host/commands/release.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include "host/commands/signing_keys_test_util.h"

namespace qf::host {
namespace {

TEST(Release, ReadsOnlyWhatTheKeySigned) {
  const SigningKey key = newSigningKey();
  // The file signature here is four Base64 characters, at most three bytes and so no real 64-byte
  // signature. Reading still succeeds, because this field is handed on as text and only
  // verifyDownload checks it.
  const std::string description =
      R"({"version":"0.2.0","body":"Faster export.","platforms":{"linux-x86_64":{"url":"https://q.example/q-0.2.0","signature":"c2ln"}}})";

  Release r = readSignedRelease(signedLatest(key, description), key.publicBase64, "linux-x86_64");
  EXPECT_EQ(r.version, "0.2.0");
  EXPECT_EQ(r.body, "Faster export.");
  EXPECT_EQ(r.url, "https://q.example/q-0.2.0");
  EXPECT_EQ(r.signature, "c2ln");
  // Another machine's build has nothing to download in the same release.
  EXPECT_TRUE(readSignedRelease(signedLatest(key, description), key.publicBase64, "linux-aarch64").url.empty());

  const SigningKey stranger = newSigningKey();
  std::string tampered = signedLatest(key, description);
  // Five characters replace five, so the envelope stays well-formed JSON and the refusal can only
  // come from the signature.
  tampered.replace(tampered.find("0.2.0"), 5, "9.9.9");
  // Valid Base64 of the wrong length must give the same error as a wrong signature.
  const std::string badSignature = R"({"release":"{\"version\":\"1.0\"}","signature":"AAAA"})";
  struct Case {
    std::string latest;
    std::string publicKey;
    const char* error;
  };
  // The short key decodes to five bytes instead of 32. The bare description is valid JSON but has
  // no envelope around it. The last row is properly signed, so it passes the signature check and
  // fails only on its content.
  const Case cases[] = {
      {signedLatest(stranger, description), key.publicBase64, "The release description's signature is not valid."},
      {tampered, key.publicBase64, "The release description's signature is not valid."},
      {badSignature, key.publicBase64, "The release description's signature is not valid."},
      {signedLatest(key, description), "c2hvcnQ=", "This build's update key is not a valid Ed25519 public key."},
      {signedLatest(key, description), "", "This build's update key is not a valid Ed25519 public key."},
      {description, key.publicBase64, "The update server's answer is not a release description."},
      {"<html>", key.publicBase64, "The update server's answer is not a release description."},
      {signedLatest(key, R"({"body":"no version"})"), key.publicBase64, "The release description has no version."},
  };
  for (const Case& c : cases) {
    try {
      readSignedRelease(c.latest, c.publicKey, "linux-x86_64");
      // Reached only when nothing was thrown; the failure is recorded without stopping, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted " << c.latest;
    } catch (const UpdateError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.latest;
    }
  }
}

TEST(Release, DownloadMustCarryTheReleasesSignature) {
  const SigningKey key = newSigningKey();
  // The literal is split because E is a hex digit: joined up, the escape would swallow it.
  const std::string program = "\x7f" "ELF new program";
  Release release;
  release.signature = signBase64(key, program);
  EXPECT_NO_THROW(verifyDownload(program, release, key.publicBase64));

  std::string flipped = program;
  // One flipped bit keeps the length the same; the appended "x" below covers a changed length.
  flipped.back() ^= 1;
  EXPECT_THROW(verifyDownload(flipped, release, key.publicBase64), UpdateError);
  EXPECT_THROW(verifyDownload(program + "x", release, key.publicBase64), UpdateError);
  EXPECT_THROW(verifyDownload(program, release, newSigningKey().publicBase64), UpdateError);
  release.signature = "not base64!";
  EXPECT_THROW(verifyDownload(program, release, key.publicBase64), UpdateError);
}

TEST(Release, Base64RefusesWhatIsNotBase64) {
  std::string bytes;
  EXPECT_TRUE(fromBase64("UXVpcmU=", bytes));
  EXPECT_EQ(bytes, "Quire");
  EXPECT_TRUE(fromBase64("", bytes));
  EXPECT_EQ(bytes, "");
  // In order: padding missing, a space inside, text after the padding, and the URL-safe alphabet's
  // - and _.
  for (const char* bad : {"UXVpcmU", "UXVp cmU=", "UXVpcmU=x", "U-_p"}) EXPECT_FALSE(fromBase64(bad, bytes)) << bad;
}

TEST(Release, VersionsCompareByNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"0.10.0", "0.9.9", 1}, {"1.0", "1.0.0", 0},        {"1.0.1", "1.0", 1},     {"v1.2.0", "1.2.0", 0},
      {"1.2.0-beta", "1.2.0", -1}, {"1.2.0-beta", "1.1.9", 1}, {"2", "10", -1}, {"0.1.0", "0.1.0", 0},
  };
  for (const Case& c : cases) {
    // The order must be exactly -1, 0 or 1, not just the right sign. "0.10.0" beats "0.9.9"
    // because 10 > 9 as numbers, though as text it would sort first.
    EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace qf::host
