// `quirefold add` and `quirefold export` as the real program, interrupted the
// ways a user's machine interrupts it: killed with SIGKILL at random steps of
// its file work (tests/faults/kill_at_step.c counts the steps, a seeded
// generator picks them), writing to a full disk, writing to a read-only
// folder. Whatever happens, zine.json parses and keeps every photo it had,
// p/ holds only listed photos, each whole (but for the one being written
// when a kill came), the zine opens again, and a file under its final name is
// either the previous one or the complete new one.
//
// The full disk and the read-only folder are small file systems of their own
// (permissions do not stop root, which CI runs as); where mounting is not
// allowed those tests skip.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "native/files/read_file.h"
#include "native/png.h"
#include "native/testing/small_disk.h"
#include "native/zine_folder.h"

extern char** environ;

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path fixtures = QF_FIXTURE_DIR;
const fs::path photos = fixtures / "photos";

// The seed of every kill point drawn here: a failure names the step, and
// the same seed draws the same steps again.
constexpr unsigned killSeed = 20261231;
constexpr int kills = 24;

// The file's bytes; empty when it cannot be read.
std::string readAll(const fs::path& p) {
  std::string text;
  files::readFileText(p.string(), text);
  return text;
}

struct Ran {
  int status = -1;      // exit status, -1 when a signal ended it
  bool killed = false;  // ended by SIGKILL
  std::string output;   // stdout and stderr together
};

// The program with `args`, and `env` added to this process's environment.
Ran runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
  std::vector<std::string> envText(env);
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  std::vector<char*> argv{const_cast<char*>(QF_QUIREFOLD)}, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  Ran ran;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    ran.output = std::string("could not start: ") + std::strerror(spawned);
    return ran;
  }
  int wait = 0;
  ::waitpid(pid, &wait, 0);
  if (WIFEXITED(wait)) ran.status = WEXITSTATUS(wait);
  ran.killed = WIFSIGNALED(wait) && WTERMSIG(wait) == SIGKILL;
  ran.output = readAll(log);
  return ran;
}

std::vector<std::string> stepEnv(long killAt, const fs::path& stepsFile) {
  std::vector<std::string> env{std::string("LD_PRELOAD=") + QF_KILL_AT_STEP};
  if (killAt > 0) env.push_back("QF_KILL_AT=" + std::to_string(killAt));
  if (!stepsFile.empty()) env.push_back("QF_STEPS_FILE=" + stepsFile.string());
  return env;
}

// Every file under `dir` with its bytes, by path relative to it.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = readAll(e.path());
  return files;
}

// The paths whose bytes differ between two snapshots, or that only one has.
std::string changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [path, bytes] : before)
    if (!after.contains(path) || after.at(path) != bytes) out += " " + path;
  for (const auto& [path, bytes] : after)
    if (!before.contains(path)) out += " +" + path;
  return out;
}

std::set<std::string> photoIds(const json& manifest) {
  std::set<std::string> ids;
  for (const json& p : manifest.value("bank", json::array())) ids.insert(p.value("id", ""));
  return ids;
}

// The promises a zine folder keeps after any interruption; `had` is the
// photo ids it held before. A photo file is written before the zine.json
// that lists it (as the store writes them), so a kill between the two
// leaves that one copy unlisted until the zine is next tidied: `inFlight`
// such files may be there, no more. Answers the manifest read.
json checkZine(const fs::path& zine, const std::set<std::string>& had, const std::string& when, int inFlight = 0) {
  const json manifest = json::parse(readAll(zine / "zine.json"), nullptr, false);
  EXPECT_TRUE(manifest.is_object()) << when << ": zine.json does not parse";
  if (!manifest.is_object()) return manifest;
  const std::set<std::string> ids = photoIds(manifest);
  for (const std::string& id : had) {
    EXPECT_TRUE(ids.contains(id)) << when << ": photo " << id << " was lost";
  }
  std::set<std::string> listed;
  for (const json& p : manifest.value("bank", json::array())) listed.insert(p.value("f", ""));
  std::string unlisted;
  int count = 0;
  for (const auto& e : fs::directory_iterator(zine / "p")) {
    if (listed.contains(e.path().filename().string())) continue;
    unlisted += " " + e.path().filename().string();
    ++count;
  }
  EXPECT_LE(count, inFlight) << when << ": p/ holds copies listed nowhere:" << unlisted;
  if (fs::exists(zine / "card.json")) {
    EXPECT_TRUE(json::parse(readAll(zine / "card.json"), nullptr, false).is_object()) << when << ": card.json";
  }
  try {
    const native::ZineFolder opened = native::readZineFolder(zine.string());
    for (const std::string& problem : opened.problems) {
      ADD_FAILURE() << when << ": " << problem;
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << when << ": the zine does not open: " << e.what();
  }
  return manifest;
}

class WriteFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qf-faults-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Ran run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return runProgram(args, env, dir_ / "output.txt");
  }

  // A spine zine at `at` with one photo already in Pictures.
  void makeZine(const fs::path& at) {
    Ran made = run({"new", "--fold", "spine", "--paper", "A5", "-o", at.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    Ran added = run({"add", at.string(), (photos / "orient-1.jpg").string()});
    ASSERT_EQ(added.status, 0) << added.output;
  }

  // How many steps an uninterrupted run takes, and the kill points drawn over them.
  std::vector<long> killPoints(const std::vector<std::string>& args) {
    const fs::path steps = dir_ / "steps.txt";
    Ran counted = run(args, stepEnv(0, steps));
    EXPECT_EQ(counted.status, 0) << counted.output;
    const long total = std::stol(readAll(steps));
    EXPECT_GT(total, kills) << "too little work to spread the kills over";
    std::mt19937 draw(killSeed);
    std::uniform_int_distribution<long> at(1, total);
    std::vector<long> points;
    for (int i = 0; i < kills; ++i) points.push_back(at(draw));
    return points;
  }

  fs::path dir_;
};

const std::vector<std::string> addedPhotos = {"orient-2.jpg", "orient-3.jpg", "orient-6.png", "orient-6.webp",
                                              "orient-6.heic", "two-pages.tif", "orient-7.jpg"};

std::vector<std::string> addArgs(const fs::path& zine) {
  std::vector<std::string> args{"add", zine.string()};
  for (const std::string& name : addedPhotos) args.push_back((photos / name).string());
  return args;
}

TEST_F(WriteFaults, AddKilledAtAnyStepKeepsTheZineWhole) {
  const fs::path start = dir_ / "start";
  makeZine(start);
  const std::set<std::string> had = photoIds(json::parse(readAll(start / "zine.json")));
  const fs::path zine = dir_ / "zine";
  fs::copy(start, zine, fs::copy_options::recursive);
  const std::vector<long> points = killPoints(addArgs(zine));

  for (long step : points) {
    fs::remove_all(zine);
    fs::copy(start, zine, fs::copy_options::recursive);
    Ran killed = run(addArgs(zine), stepEnv(step, {}));
    const std::string when = "add killed at step " + std::to_string(step);
    EXPECT_TRUE(killed.killed || killed.status == 0) << when << ": " << killed.output;
    checkZine(zine, had, when, 1);
    // What the killed run took in stays; running it again takes in the rest.
    const std::set<std::string> kept = photoIds(json::parse(readAll(zine / "zine.json"), nullptr, false));
    Ran again = run(addArgs(zine));
    EXPECT_EQ(again.status, 0) << when << ", then again: " << again.output;
    checkZine(zine, kept, when + ", then again", 1);
  }
}

TEST_F(WriteFaults, ExportKilledAtAnyStepLeavesThePreviousFileOrTheWholeNewOne) {
  const fs::path zine = dir_ / "zine";
  fs::copy(fixtures / "zines" / "drawn", zine, fs::copy_options::recursive);
  const auto zineBefore = snapshot(zine);
  const fs::path out = dir_ / "out" / "zine.pdf";
  fs::create_directories(out.parent_path());
  const std::vector<std::string> args{"export", zine.string(), "-o", out.string(), "--dpi", "40"};

  ASSERT_EQ(run({"export", zine.string(), "-o", out.string(), "--dpi", "20"}).status, 0);
  const std::string previous = readAll(out);
  const std::vector<long> points = killPoints(args);
  const std::string whole = readAll(out);
  ASSERT_NE(previous, whole);

  for (long step : points) {
    std::ofstream(out, std::ios::binary | std::ios::trunc) << previous;
    Ran killed = run(args, stepEnv(step, {}));
    const std::string when = "export killed at step " + std::to_string(step);
    EXPECT_TRUE(killed.killed || killed.status == 0) << when << ": " << killed.output;
    const std::string now = readAll(out);
    EXPECT_TRUE(now == previous || now == whole) << when << ": " << out.filename() << " holds " << now.size()
                                                 << " bytes, neither the previous file nor the new one";
    EXPECT_EQ(changes(zineBefore, snapshot(zine)), "") << when << ": the zine folder changed";
  }
}

// A photo of noise, which no compression makes much smaller.
void writeNoisePhoto(const fs::path& path, int side) {
  native::Surface s = native::makeSurface(side, side);
  std::mt19937 noise(7);
  auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s.get()));
  const int words = cairo_image_surface_get_stride(s.get()) / 4 * side;
  for (int i = 0; i < words; ++i) px[i] = 0xFF000000u | (noise() & 0xFFFFFFu);
  cairo_surface_mark_dirty(s.get());
  native::writePng(s.get(), path.string());
}

TEST_F(WriteFaults, FullDiskSaysSoAndKeepsThePreviousFiles) {
  const fs::path noise = dir_ / "noise.png";
  writeNoisePhoto(noise, 128);
  ASSERT_GT(fs::file_size(noise), 32u * 1024);
  // Room for a part of the photo; room for the photo but not for zine.json.
  for (const std::uintmax_t room : {std::uintmax_t{16} * 1024, fs::file_size(noise)}) {
    qf::testing::SmallDisk small(4 << 20);
    if (small.path().empty()) GTEST_SKIP() << "this machine lets the test mount no small file system";
    const fs::path disk = small.path();
    const fs::path zine = disk / "zine";
    makeZine(zine);
    const fs::path out = disk / "zine.pdf";
    std::ofstream(out) << "the previous export";
    small.fill((room + 4095) / 4096 * 4096);
    const auto before = snapshot(disk);
    const std::set<std::string> had = photoIds(json::parse(readAll(zine / "zine.json")));
    const std::string when = "a full disk with room for " + std::to_string(room) + " bytes";

    Ran added = run({"add", zine.string(), noise.string()});
    EXPECT_EQ(added.status, 1) << when << ": " << added.output;
    EXPECT_NE(added.output.find(std::strerror(ENOSPC)), std::string::npos) << when << ": " << added.output;
    checkZine(zine, had, "add on " + when);
    Ran exported = run({"export", zine.string(), "-o", out.string(), "--dpi", "300"});
    EXPECT_EQ(exported.status, 1) << when << ": " << exported.output;
    EXPECT_NE(exported.output.find(std::strerror(ENOSPC)), std::string::npos) << when << ": " << exported.output;
    EXPECT_EQ(changes(before, snapshot(disk)), "") << when;
  }
}

TEST_F(WriteFaults, ReadOnlyFolderSaysSoAndKeepsThePreviousFiles) {
  qf::testing::SmallDisk small(4 << 20);
  if (small.path().empty()) GTEST_SKIP() << "this machine lets the test mount no small file system";
  const fs::path disk = small.path();
  const fs::path zine = disk / "zine";
  makeZine(zine);
  const fs::path out = disk / "zine.pdf";
  std::ofstream(out) << "the previous export";
  ASSERT_TRUE(small.makeReadOnly()) << std::strerror(errno);
  const auto before = snapshot(disk);

  Ran added = run({"add", zine.string(), (photos / "orient-2.jpg").string()});
  EXPECT_EQ(added.status, 1) << added.output;
  EXPECT_NE(added.output.find(std::strerror(EROFS)), std::string::npos) << added.output;
  Ran exported = run({"export", zine.string(), "-o", out.string(), "--dpi", "40"});
  EXPECT_EQ(exported.status, 1) << exported.output;
  EXPECT_NE(exported.output.find(std::strerror(EROFS)), std::string::npos) << exported.output;
  EXPECT_EQ(changes(before, snapshot(disk)), "");
}

}  // namespace
}  // namespace qf::cli
