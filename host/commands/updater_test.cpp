#include "host/commands/updater.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "host/commands/signing_keys_test_util.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

const char* endpoint = "https://updates.example/latest.json";
const char* programUrl = "https://updates.example/quirefold-0.2.0";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A server in memory: what each address answers, and what was asked of it.
struct Updater : ::testing::Test {
  SigningKey key = newSigningKey();
  std::map<std::string, std::string> served;
  std::vector<std::string> asked;
  fs::path dir;
  fs::path program;
  // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
  // of the escape.
  const std::string newProgram = std::string("\x7f" "ELF quirefold 0.2.0", 19);

  void SetUp() override {
    char pattern[] = "/tmp/qf-update-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable
    // array.
    dir = mkdtemp(pattern);
    program = dir / "quirefold";
    std::ofstream(program, std::ios::binary) << "old program";
    // An uncommon mode, so that the install test can tell kept permissions from default ones.
    chmod(program.c_str(), 0751);
  }
  void TearDown() override {
    // A test may have taken the write permission from the folder, and without it remove_all could
    // not delete what is inside.
    chmod(dir.c_str(), 0700);
    fs::remove_all(dir);
  }

  // The description is signed correctly whatever is passed; fileSignature covers the program
  // alone, so a test can offer a valid description with a wrong download signature.
  void publish(const std::string& version, const std::string& fileSignature) {
    nlohmann::json d = {{"version", version},
                        {"body", "  Notes.\n"},
                        {"platforms", {{"linux-x86_64", {{"url", programUrl}, {"signature", fileSignature}}}}}};
    served[endpoint] = signedLatest(key, d.dump());
    served[programUrl] = newProgram;
  }

  UpdateConfig config() {
    UpdateConfig c;
    c.endpoint = endpoint;
    c.publicKey = key.publicBase64;
    c.currentVersion = "0.1.0";
    c.platform = "linux-x86_64";
    c.program = program;
    // The lambda reads `served` when it is called, so a configuration made earlier also sees what
    // is published later. It refers to the fixture and must not outlive it.
    c.fetch = [this](const std::string& url, std::size_t limit) {
      asked.push_back(url);
      auto it = served.find(url);
      if (it == served.end()) throw UpdateError("404");
      EXPECT_LE(it->second.size(), limit);
      return it->second;
    };
    return c;
  }

  // Gives the text of the UpdateError, or "installed" when nothing was thrown, so an unexpected
  // success shows up as a plain mismatch of strings.
  std::string installError(const UpdateConfig& c) {
    try {
      installUpdate(c);
    } catch (const UpdateError& e) {
      return e.what();
    }
    return "installed";
  }
};

TEST_F(Updater, ChecksTheSignedDescription) {
  publish("0.2.0", signBase64(key, newProgram));
  EXPECT_EQ(checkForUpdate(config()), nlohmann::json({{"state", "available"},
                                                      {"version", "0.2.0"},
                                                      {"currentVersion", "0.1.0"},
                                                      {"body", "  Notes.\n"}}));
  EXPECT_EQ(asked, std::vector<std::string>{endpoint});  // the description only, never the program

  // The running version itself, an older one, and a pre-release of the running version, which
  // sorts before it.
  for (const char* same : {"0.1.0", "0.0.9", "0.1.0-rc1"}) {
    publish(same, signBase64(key, newProgram));
    EXPECT_EQ(checkForUpdate(config()), nlohmann::json({{"state", "none"}})) << same;
  }

  publish("0.2.0", signBase64(key, newProgram));
  UpdateConfig other = config();
  other.platform = "linux-aarch64";  // nothing to download for this machine
  EXPECT_EQ(checkForUpdate(other), nlohmann::json({{"state", "none"}}));

  // Signed with a key other than the configured one: this must be an error, not the answer that
  // there is nothing new.
  served[endpoint] = signedLatest(newSigningKey(), R"({"version":"9.0.0"})");
  EXPECT_THROW(checkForUpdate(config()), UpdateError);
}

TEST_F(Updater, InstallsOnlyAVerifiedNewerProgram) {
  // The description is genuine and newer, so the install goes as far as the download; the
  // signature made for other bytes must then stop it before the file is touched.
  publish("0.2.0", signBase64(key, "some other program"));
  EXPECT_EQ(installError(config()), "The downloaded update's signature is not valid; nothing was installed.");
  EXPECT_EQ(readAll(program), "old program");

  publish("0.1.0", signBase64(key, newProgram));
  EXPECT_EQ(installError(config()), "There is no newer version to install.");

  publish("0.2.0", signBase64(key, newProgram));
  asked.clear();
  EXPECT_EQ(installUpdate(config()), nlohmann::json({{"state", "installed"}, {"version", "0.2.0"}}));
  // The description is fetched again by the install itself, and the program only after it.
  EXPECT_EQ(asked, (std::vector<std::string>{endpoint, programUrl}));
  EXPECT_EQ(readAll(program), newProgram);
  struct stat st {};
  ASSERT_EQ(stat(program.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(Updater, RefusesToInstallWhereTheProgramCannotBeReplaced) {
  publish("0.2.0", signBase64(key, newProgram));
  // A program installed by someone else, as in /usr/bin: readable, not writable.
  chmod(dir.c_str(), 0755);
  chmod(program.c_str(), 0755);
  // Runs in the death test's child process, where the exit code carries the verdict: 0 for a
  // refusal without a download, 1 for anything else, and 2 when the change of user below fails.
  auto attempt = [this] {
    const std::string error = installError(config());
    const bool refused = error.find("update it through the system") != std::string::npos;
    // replaceProgram refuses with the same words after a download, so the message alone would not
    // show that the early test in installUpdate worked.
    const bool downloaded = std::count(asked.begin(), asked.end(), programUrl) > 0;
    if (!refused || downloaded) {
      fprintf(stderr, "answer: %s; downloaded: %d\n", error.c_str(), downloaded);
      std::exit(1);
    }
    std::exit(0);
  };
  if (geteuid() == 0) {
    // Root may write anywhere: the refusal is tried as nobody, in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          if (setgid(65534) != 0 || setuid(65534) != 0) std::exit(2);
          attempt();
        },
        ::testing::ExitedWithCode(0), "");
  } else {
    // Without root, the owner's own write permission has to go for the refusal to happen; TearDown
    // gives it back to the folder.
    chmod(dir.c_str(), 0555);
    chmod(program.c_str(), 0555);
    EXPECT_EXIT(attempt(), ::testing::ExitedWithCode(0), "");
  }
  EXPECT_EQ(readAll(program), "old program");
}

TEST(HttpsGet, AnUnreachableServerIsAnUpdateError) {
  // Loopback only: a port nobody listens on answers at once.
  try {
    httpsGet("https://127.0.0.1:9/latest.json", 1024);
    ADD_FAILURE() << "answered";
  } catch (const UpdateError& e) {
    // rfind from position 0 tests for a prefix. The text after it depends on the library and the
    // system, so it is not compared.
    EXPECT_EQ(std::string(e.what()).rfind("Could not reach the update server: ", 0), 0u) << e.what();
  }
  EXPECT_THROW(httpsGet("http://127.0.0.1:9/latest.json", 1024), UpdateError);
}

TEST_F(Updater, RefusesAddressesThatAreNotHttps) {
  publish("0.2.0", signBase64(key, newProgram));
  UpdateConfig plain = config();
  plain.endpoint = "http://updates.example/latest.json";
  EXPECT_THROW(checkForUpdate(plain), UpdateError);
  // The endpoint is checked before the fetch, so the refusal comes without a single request.
  EXPECT_TRUE(asked.empty());

  // A signed description naming a plain-http download is refused all the same.
  nlohmann::json d = {{"version", "0.2.0"},
                      {"platforms", {{"linux-x86_64", {{"url", "http://updates.example/q"}, {"signature", "x"}}}}}};
  served[endpoint] = signedLatest(key, d.dump());
  // The signature "x" plays no part here, because the address is refused before the program is
  // downloaded and verified.
  EXPECT_EQ(installError(config()), "The update must be downloaded over https.");

  struct Case {
    const char* url;
    bool latest;
    bool ok;
  };
  const Case cases[] = {
      {"https://q.example/latest.json", true, true},     {"https://q.example/latest.json?x=1", true, true},
      {"https://q.example/a/latest.json", true, false},  {"https://q.example/", true, false},
      {"HTTPS://q.example/latest.json", true, true},     {"http://q.example/latest.json", true, false},
      {"file:///latest.json", true, false},              {"https:///latest.json", true, false},
      {"https://q.example/q.bin", false, true},          {"ftp://q.example/q.bin", false, false},
      {"not a url", false, false},
  };
  for (const Case& c : cases) {
    // Stays true unless checkUpdateUrl throws; returning normally is how that function accepts an
    // address.
    bool ok = true;
    try {
      checkUpdateUrl(c.url, c.latest);
    } catch (const UpdateError&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok) << c.url;
  }
}

}  // namespace
}  // namespace qf::host
