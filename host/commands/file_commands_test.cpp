/*
 * Runs the file commands through a real Bridge against small folders on disk and compares the
 * answers with expected JSON, file ranges or error texts. Most tests are tables: for a row,
 * fixture() builds a fresh folder and points state.store into it, at() puts that folder in place
 * of "@", call() sends the command and turns the main loop until the answer comes, and
 * expectAnswer() compares. fixture() has to come before call(), because the store commands look at
 * state.store when they run. The last test sends commands over HTTP instead, to cover headers,
 * status and raw bytes.
 */
#include "host/commands/file_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <glib.h>

#include "host/bridge/wire.h"
#include "host/commands/file_state.h"
#include "host/serve/serve.h"
#include "host/testing/loopback.h"
#include "host/testing/main_loop.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

// The 123 ms part matters: a stat cut to whole seconds would give 1700000000000 and fail the
// comparison.
constexpr std::int64_t kTime = 1700000000123;  // a.txt's modification time, ms

// A missing file reads as "", just like an empty one, so tests for absence use fs::exists instead.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ofstream does not make folders, so the parents come first. The temporary stream closes at the
// end of its statement, so the bytes are written before a caller sets the file's mode or time.
void put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Every "@" in a text stands for the folder of the case.
std::string at(const std::string& s, const std::string& root) {
  std::string out;
  // Walks the input and not the result, so a "@" inside root itself is not replaced again.
  for (char c : s) {
    if (c == '@') out += root;
    else out += c;
  }
  return out;
}

// Goes down through objects and arrays and changes only string values; keys, numbers, booleans and
// null stay. {"path": "@/a.txt", "start": 2} becomes {"path": "<root>/a.txt", "start": 2}.
nlohmann::json at(const nlohmann::json& j, const std::string& root) {
  if (j.is_string()) return at(j.get<std::string>(), root);
  if (j.is_object() || j.is_array()) {
    nlohmann::json out = j;
    for (auto& [key, value] : out.items()) value = at(value, root);
    return out;
  }
  return j;
}

// Objects match when every expected key does; lists of named entries are
// compared in name order, since the file system gives any order.
bool matches(const nlohmann::json& expected, nlohmann::json actual) {
  if (expected.is_object()) {
    if (!actual.is_object()) return false;
    for (auto& [key, value] : expected.items()) {
      // Extra keys in the answer are ignored, so {"dir": true} matches a folder's stat whatever
      // its size and time. A missing key fails, even where null is expected.
      if (!actual.contains(key) || !matches(value, actual[key])) return false;
    }
    return true;
  }
  if (expected.is_array()) {
    // Equal sizes are required, so an unexpected entry fails: with dir/.hidden listed, the answer
    // would have four entries against the three expected.
    if (!actual.is_array() || actual.size() != expected.size()) return false;
    // Only the answer is sorted, so an expected list must already be written in name order, as
    // f.bin, lnk, sub is. Its entries must be objects, since value() throws on other types.
    std::sort(actual.begin(), actual.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
      return a.value("name", "") < b.value("name", "");
    });
    for (size_t i = 0; i < expected.size(); ++i) {
      if (!matches(expected[i], actual[i])) return false;
    }
    return true;
  }
  // nlohmann compares numbers by value across integer types, so an int 11 in a row equals a size
  // held as unsigned.
  return expected == actual;
}

// gtest makes a new object for each test, so base, the case counter, the bridge and the state are
// not shared between tests.
class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* dir = g_dir_make_tmp("qf-files-XXXXXX", nullptr);
    // A fatal failure here makes gtest skip the test body, so no test runs with an empty base and
    // builds its fixture in the working folder.
    ASSERT_NE(dir, nullptr);
    base = dir;
    g_free(dir);
    // The commands are registered once per test, yet they follow later changes to state.store,
    // which fixture() and some tests rely on.
    addFileCommands(bridge, state);
  }
  void TearDown() override {
    std::error_code ec;
    // Gives rights back on base alone, not on folders inside it, so a test that locks an inner
    // folder must unlock it again. The error_code overloads keep cleanup from throwing.
    fs::permissions(base, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base, ec);
  }

  // A fresh folder of small files for one case:
  //   a.txt "hello world" (mode 0640, fixed time)   notes.txt "notes"
  //   x.ZINE   a.zine.json   box.zine/ (a folder)   pipe (a FIFO)
  //   dir/f.bin "abc"   dir/sub/   dir/.hidden   dir/lnk -> sub
  //   store/z1/zine.json   storeX/z/   store/out -> ../dir
  std::string fixture() {
    // The counter gives case1, case2 and so on, so a row that deletes or replaces files does not
    // affect the next one.
    const fs::path root = base / ("case" + std::to_string(++cases));
    put(root / "a.txt", "hello world");
    // Set explicitly because the mode of a new file depends on the umask, and the copy test
    // compares it exactly.
    fs::permissions(root / "a.txt", fs::perms(0640));
    // Access and modification time, in that order: 1700000000123 ms is 1700000000 s plus 123 *
    // 1000000 ns.
    const timespec times[2] = {{kTime / 1000, (kTime % 1000) * 1000000}, {kTime / 1000, (kTime % 1000) * 1000000}};
    // Must follow the write, which sets the modification time to now.
    utimensat(AT_FDCWD, (root / "a.txt").c_str(), times, 0);
    put(root / "notes.txt", "notes");
    // No one opens the writing end. A plain blocking open for reading would wait here for a
    // writer, while qz_read is expected to answer with no bytes.
    mkfifo((root / "pipe").c_str(), 0600);
    put(root / "x.ZINE", "z");
    put(root / "a.zine.json", "{}");
    fs::create_directories(root / "box.zine");
    put(root / "dir/f.bin", "abc");
    put(root / "dir/.hidden", "h");
    fs::create_directories(root / "dir/sub");
    // The target is relative to the link's own folder, so it means dir/sub. Its text is three
    // bytes long, which is the size the list test expects for lnk.
    fs::create_directory_symlink("sub", root / "dir/lnk");
    put(root / "store/z1/zine.json", "{}");
    // storeX begins with the same letters as store, so a test of the path by text prefix alone
    // would wrongly count it as inside.
    fs::create_directories(root / "storeX/z");
    // Lies in the store by name but leads to the case's dir, so it tells a check of the spelled
    // path from one that follows links.
    fs::create_directory_symlink("../dir", root / "store/out");
    state.store = root / "store";
    return root.string();
  }

  // Makes the callback interface look synchronous: the answer may come on a later turn of the main
  // loop, so the loop is turned until the callback has set called. If turnUntil gives up, the test
  // fails and the caller gets the "no answer" error.
  Response call(const std::string& name, std::string body, std::map<std::string, std::string> headers = {}) {
    Response answer = Response::error("no answer");
    bool called = false;
    bridge.call(name, std::move(body), std::move(headers), [&](Response r) {
      answer = std::move(r);
      called = true;
    });
    EXPECT_TRUE(turnUntil([&] { return called; })) << name << " answers";
    return answer;
  }

  fs::path base;
  int cases = 0;
  Bridge bridge{1};
  AppState state;
};

// kind decides how value is read: compared by matches() for Json, as the exact bytes of the file
// range for Bytes, as the exact error text for Error.
struct Want {
  enum { Json, Bytes, Error } kind;
  nlohmann::json value;  // Json: the value; Bytes/Error: the text ("@" for the case's folder)
};
// json(nullptr) expects a JSON null, the answer of commands that succeed with nothing to tell.
Want json(nlohmann::json v) { return {Want::Json, std::move(v)}; }
Want bytes(std::string b) { return {Want::Bytes, std::move(b)}; }
Want error(std::string e) { return {Want::Error, std::move(e)}; }

// The kind is asserted first because the other fields are read according to it. A failed ASSERT
// leaves only this function, so the caller still goes on to its checks on disk.
void expectAnswer(const Want& want, const Response& got, const std::string& root, const std::string& what) {
  switch (want.kind) {
    case Want::Json:
      ASSERT_EQ(got.kind, Response::Kind::Json) << what << ": " << got.bytes;
      EXPECT_TRUE(matches(at(want.value, root), got.json)) << what << ": " << got.json.dump();
      break;
    case Want::Bytes: {
      ASSERT_EQ(got.kind, Response::Kind::File) << what << ": " << got.bytes;
      std::string read(static_cast<size_t>(got.file->length), '\0');
      // An empty range needs no read, and for the pipe pread would fail, since a pipe has no
      // offsets.
      if (!read.empty()) {
        // Reads the range as the response describes it: start 2 and end 5 of "hello world" must
        // give three bytes at offset 2, "llo". A length reaching past the end of the file gives a
        // short read and fails, so start 6 with a huge end must have been cut to five bytes.
        ASSERT_EQ(pread(got.file->fd, read.data(), read.size(), static_cast<off_t>(got.file->offset)),
                  static_cast<ssize_t>(read.size()))
            << what;
      }
      EXPECT_EQ(read, want.value.get<std::string>()) << what;
      break;
    }
    case Want::Error:
      ASSERT_EQ(got.kind, Response::Kind::Error) << what;
      EXPECT_EQ(got.bytes, at(want.value.get<std::string>(), root)) << what;
      break;
  }
}

TEST_F(FileCommandsTest, JsonCommands) {
  using Check = std::function<void(const fs::path&)>;
  // check looks at the disk after the command; a row leaves it out when the answer alone is
  // enough.
  struct Case {
    std::string what, command;
    nlohmann::json args;
    Want want;
    Check check = nullptr;
  };
  const nlohmann::json aStat = {{"size", 11}, {"mtime", kTime}, {"dir", false}};
  // Errors name the path as the page spelled it, so "@/store/../a.txt" comes back unresolved. A
  // failed move names its source even where the target's parent is what is missing, and a copy
  // onto a folder names its source too.
  const Case table[] = {
      {"read, whole file", "qz_read", {{"path", "@/a.txt"}}, bytes("hello world")},
      {"read, from an offset", "qz_read", {{"path", "@/a.txt"}, {"start", 6}}, bytes("world")},
      {"read, a range", "qz_read", {{"path", "@/a.txt"}, {"start", 2}, {"end", 5}}, bytes("llo")},
      {"read, end before start", "qz_read", {{"path", "@/a.txt"}, {"start", 4}, {"end", 2}}, bytes("")},
      {"read, start past the end", "qz_read", {{"path", "@/a.txt"}, {"start", 99}}, bytes("")},
      {"read, end past the end", "qz_read", {{"path", "@/a.txt"}, {"start", 6}, {"end", 1 << 30}}, bytes("world")},
      {"read, whole number as a float", "qz_read", {{"path", "@/a.txt"}, {"start", 3.0}}, bytes("lo world")},
      {"read, null range", "qz_read", {{"path", "@/a.txt"}, {"start", nullptr}}, bytes("hello world")},
      {"read, negative start", "qz_read", {{"path", "@/a.txt"}, {"start", -1}},
       error("qz_read: argument start must be an unsigned integer")},
      {"read, start not a number", "qz_read", {{"path", "@/a.txt"}, {"start", "1"}},
       error("qz_read: argument start must be an integer")},
      {"read, no path", "qz_read", nlohmann::json::object(), error("qz_read: missing argument path")},
      {"read, missing file", "qz_read", {{"path", "@/none"}}, error("NotFoundError: @/none")},
      {"read, a folder", "qz_read", {{"path", "@/dir"}}, error("Is a directory (os error 21): @/dir")},
      {"read, a pipe with no writer", "qz_read", {{"path", "@/pipe"}}, bytes("")},
      {"read, below a file", "qz_read", {{"path", "@/a.txt/x"}}, error("Not a directory (os error 20): @/a.txt/x")},

      {"stat, file", "qz_stat", {{"path", "@/a.txt"}}, json(aStat)},
      {"stat, folder", "qz_stat", {{"path", "@/dir"}}, json({{"dir", true}})},
      {"stat, follows links", "qz_stat", {{"path", "@/dir/lnk"}}, json({{"dir", true}})},
      {"stat, missing", "qz_stat", {{"path", "@/none"}}, error("NotFoundError: @/none")},

      {"list, skips dot names, links are not folders", "qz_list", {{"path", "@/dir"}},
       json({{{"name", "f.bin"}, {"size", 3}, {"dir", false}},
             {{"name", "lnk"}, {"size", 3}, {"dir", false}},
             {{"name", "sub"}, {"dir", true}}})},
      {"list, a file", "qz_list", {{"path", "@/a.txt"}}, error("Not a directory (os error 20): @/a.txt")},
      {"list, missing", "qz_list", {{"path", "@/none"}}, error("NotFoundError: @/none")},

      {"mkdir, with ancestors", "qz_mkdir", {{"path", "@/n/e/w"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_TRUE(fs::is_directory(r / "n/e/w")); }},
      {"mkdir, existing folder", "qz_mkdir", {{"path", "@/dir"}}, json(nullptr)},
      {"mkdir, a file is there", "qz_mkdir", {{"path", "@/a.txt"}}, error("File exists (os error 17): @/a.txt")},
      {"mkdir, below a file", "qz_mkdir", {{"path", "@/a.txt/x/y"}},
       error("Not a directory (os error 20): @/a.txt/x/y")},

      {"move", "qz_move", {{"from", "@/notes.txt"}, {"to", "@/dir/moved.txt"}}, json(nullptr),
       [](const fs::path& r) {
         EXPECT_FALSE(fs::exists(r / "notes.txt"));
         EXPECT_EQ(slurp(r / "dir/moved.txt"), "notes");
       }},
      {"move, onto a file", "qz_move", {{"from", "@/notes.txt"}, {"to", "@/a.txt"}},
       error("@/a.txt already exists"),
       [](const fs::path& r) {
         // A refused move must leave both files as they were.
         EXPECT_EQ(slurp(r / "notes.txt"), "notes");
         EXPECT_EQ(slurp(r / "a.txt"), "hello world");
       }},
      {"move, onto a link's folder", "qz_move", {{"from", "@/notes.txt"}, {"to", "@/dir/lnk"}},
       error("@/dir/lnk already exists")},
      {"move, missing source", "qz_move", {{"from", "@/none"}, {"to", "@/b"}}, error("NotFoundError: @/none")},
      {"move, missing parent", "qz_move", {{"from", "@/notes.txt"}, {"to", "@/no/b"}},
       error("NotFoundError: @/notes.txt")},

      {"copy, makes the folders, keeps permissions", "qz_copy", {{"from", "@/a.txt"}, {"to", "@/c/d/a.txt"}},
       json(nullptr),
       [](const fs::path& r) {
         EXPECT_EQ(slurp(r / "c/d/a.txt"), "hello world");
         // 0640 has no rights for others, so a copy made with a usual default such as 0644 would
         // show.
         EXPECT_EQ(fs::status(r / "c/d/a.txt").permissions(), fs::perms(0640));
         EXPECT_FALSE(fs::exists(r / "c/d/.a.txt.qz-tmp"));
       }},
      {"copy, replaces a file", "qz_copy", {{"from", "@/a.txt"}, {"to", "@/notes.txt"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "notes.txt"), "hello world"); }},
      {"copy, onto itself", "qz_copy", {{"from", "@/a.txt"}, {"to", "@/./a.txt"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "a.txt"), "hello world"); }},
      {"copy, a folder", "qz_copy", {{"from", "@/dir"}, {"to", "@/d2"}}, error("Is a directory (os error 21): @/dir")},
      {"copy, a pipe", "qz_copy", {{"from", "@/pipe"}, {"to", "@/b"}}, error("Invalid argument (os error 22): @/pipe")},
      {"copy, missing", "qz_copy", {{"from", "@/none"}, {"to", "@/b"}}, error("NotFoundError: @/none")},
      {"copy, onto a folder", "qz_copy", {{"from", "@/a.txt"}, {"to", "@/dir"}},
       error("Is a directory (os error 21): @/a.txt"),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "dir/f.bin"), "abc"); }},

      {"remove, upper-case .ZINE", "qz_remove", {{"path", "@/x.ZINE"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "x.ZINE")); }},
      {"remove, .zine.json", "qz_remove", {{"path", "@/a.zine.json"}}, json(nullptr)},
      {"remove, not a zine", "qz_remove", {{"path", "@/notes.txt"}}, error("@/notes.txt is not a zine"),
       [](const fs::path& r) { EXPECT_TRUE(fs::exists(r / "notes.txt")); }},
      {"remove, a folder named .zine", "qz_remove", {{"path", "@/box.zine"}},
       error("Is a directory (os error 21): @/box.zine")},
      {"remove, missing", "qz_remove", {{"path", "@/gone.zine"}}, error("NotFoundError: @/gone.zine")},

      {"store dir", "qz_store_dir", nlohmann::json::object(), json("@/store")},
      {"store rm, a zine's folder", "qz_store_rm", {{"path", "@/store/z1"}}, json(nullptr),
       [](const fs::path& r) {
         EXPECT_FALSE(fs::exists(r / "store/z1"));
         // Removing a zine's folder must not take the store root with it.
         EXPECT_TRUE(fs::is_directory(r / "store"));
       }},
      {"store rm, a file", "qz_store_rm", {{"path", "@/store/z1/zine.json"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "store/z1/zine.json")); }},
      {"store rm, the root", "qz_store_rm", {{"path", "@/store"}}, error("@/store is not in the zine store")},
      {"store rm, the root by ..", "qz_store_rm", {{"path", "@/store/z1/.."}},
       error("@/store/z1/.. is not in the zine store")},
      {"store rm, out by ..", "qz_store_rm", {{"path", "@/store/../a.txt"}},
       error("@/store/../a.txt is not in the zine store"),
       [](const fs::path& r) { EXPECT_TRUE(fs::exists(r / "a.txt")); }},
      {"store rm, out through a link", "qz_store_rm", {{"path", "@/store/out"}},
       error("@/store/out is not in the zine store"),
       [](const fs::path& r) { EXPECT_TRUE(fs::exists(r / "dir/f.bin")); }},
      {"store rm, a sibling with the same start", "qz_store_rm", {{"path", "@/storeX/z"}},
       error("@/storeX/z is not in the zine store")},
      {"store rm, nothing there", "qz_store_rm", {{"path", "@/elsewhere/none"}}, json(nullptr)},
  };
  for (const Case& c : table) {
    const std::string root = fixture();
    // Placeholders are filled in before dump(), so the command receives a plain JSON body with
    // real absolute paths.
    Response got = call(c.command, at(c.args, root).dump());
    expectAnswer(c.want, got, root, c.what);
    if (c.check) c.check(root);
  }
}

TEST_F(FileCommandsTest, APathWithANulIsRefusedBeforeAnyOtherRule) {
  using namespace std::string_literals;
  // The s suffix on the paths keeps what follows the "\0"; as plain literals they would end there
  // and the rows would test ordinary paths.
  struct Case {
    std::string command;
    nlohmann::json args;
    std::string refused;  // the path the error names, the NUL shown as a symbol
  };
  // Each would act on the part before the NUL: a.txt, a folder, the store.
  const Case table[] = {
      {"qz_remove", {{"path", "@/a.txt\0.zine"s}}, "@/a.txt␀.zine"},
      {"qz_remove", {{"path", "@/a.txt\0.ZINE.JSON"s}}, "@/a.txt␀.ZINE.JSON"},
      {"qz_read", {{"path", "@/a.txt\0x"s}}, "@/a.txt␀x"},
      {"qz_stat", {{"path", "@/a.txt\0x"s}}, "@/a.txt␀x"},
      {"qz_list", {{"path", "@/dir\0x"s}}, "@/dir␀x"},
      {"qz_mkdir", {{"path", "@/new\0x"s}}, "@/new␀x"},
      {"qz_move", {{"from", "@/a.txt\0x"s}, {"to", "@/b.txt"}}, "@/a.txt␀x"},
      {"qz_move", {{"from", "@/a.txt"}, {"to", "@/b.txt\0x"s}}, "@/b.txt␀x"},
      {"qz_copy", {{"from", "@/a.txt"}, {"to", "@/notes.txt\0x"s}}, "@/notes.txt␀x"},
      {"qz_reveal", {{"path", "@/a.txt\0x"s}}, "@/a.txt␀x"},
      {"qz_store_rm", {{"path", "@/store/z1\0/zine.json"s}}, "@/store/z1␀/zine.json"},
  };
  for (const Case& c : table) {
    const std::string root = fixture();
    expectAnswer(error("NotAllowedError: " + c.refused), call(c.command, at(c.args, root).dump()), root,
                 c.command + " " + c.args.dump());
    // Each row is followed by the same checks on whatever a cut path could have hit: a.txt and
    // notes.txt unchanged, the zine still there, and neither new nor b.txt made.
    EXPECT_EQ(slurp(fs::path(root) / "a.txt"), "hello world") << c.command;
    EXPECT_EQ(slurp(fs::path(root) / "notes.txt"), "notes") << c.command;
    EXPECT_TRUE(fs::exists(fs::path(root) / "store/z1/zine.json")) << c.command;
    EXPECT_FALSE(fs::exists(fs::path(root) / "new")) << c.command;
    EXPECT_FALSE(fs::exists(fs::path(root) / "b.txt")) << c.command;
  }
  const std::string root = fixture();
  // qz_write takes its path from a header, where the NUL arrives as %00 and appears only after
  // decoding.
  expectAnswer(error("NotAllowedError: @/a.txt␀.zine"),
               call("qz_write", "NEW", {{"x-path", at(std::string("@/a.txt%00.zine"), root)}}), root, "write");
  EXPECT_EQ(slurp(fs::path(root) / "a.txt"), "hello world");
}

// A trailing slash normally makes the system follow a link to its folder, so "alias/" must still
// remove the link and not z1. Where the link itself lies decides: one outside the store is refused
// even though it leads inside.
TEST_F(FileCommandsTest, StoreRmRemovesALinkItselfNeverItsTarget) {
  struct Case {
    std::string what, link, target, path;  // link inside the case's folder, pointing at target
    Want want;
    bool linkGone, targetKept;
  };
  const Case table[] = {
      {"a link to a zine in the store", "store/alias", "z1", "@/store/alias", json(nullptr), true, true},
      {"with a trailing slash", "store/alias", "z1", "@/store/alias/", json(nullptr), true, true},
      {"a link to a file in the store", "store/f", "z1/zine.json", "@/store/f", json(nullptr), true, true},
      {"a link outside that points into the store", "elsewhere", "store/z1", "@/elsewhere",
       error("@/elsewhere is not in the zine store"), false, true},
  };
  for (const Case& c : table) {
    const fs::path root = fixture();
    // The target comes first and is resolved from the link's folder, so "z1" for store/alias means
    // store/z1.
    fs::create_symlink(c.target, root / c.link);
    expectAnswer(c.want, call("qz_store_rm", nlohmann::json{{"path", at(c.path, root.string())}}.dump()), root,
                 c.what);
    // is_symlink looks at the link itself without following it.
    EXPECT_EQ(fs::is_symlink(root / c.link), !c.linkGone) << c.what;
    EXPECT_TRUE(fs::exists(root / "store/z1/zine.json")) << c.what;
  }
}

TEST_F(FileCommandsTest, WriteTakesOnlyAbsolutePathsAndRawBytes) {
  const fs::path root = fixture();
  const fs::path cwd = fs::current_path();
  // Working inside the case's folder means that a relative path wrongly accepted would create a
  // file where the checks below look for it.
  fs::current_path(root);
  expectAnswer(error("missing path"), call("qz_write", "NEW", {{"x-path", "rel.txt"}}), root, "relative");
  // %2F decodes to a slash, but dir/rel.txt is still relative and is refused like a plain one.
  expectAnswer(error("missing path"), call("qz_write", "NEW", {{"x-path", "dir%2Frel.txt"}}), root, "encoded");
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(root / "rel.txt"));
  EXPECT_FALSE(fs::exists(root / "dir/rel.txt"));
  // The path is a valid one here, so the refusal comes from the content type, which must be
  // recognised with its charset parameter attached.
  expectAnswer(error("expected raw bytes"),
               call("qz_write", R"({"path":"x"})",
                    {{"x-path", (root / "a.txt").string()}, {"content-type", "application/json; charset=utf-8"}}),
               root, "JSON");
  EXPECT_EQ(slurp(root / "a.txt"), "hello world");
  // The declared type counts, not the look of the body: "{}" sent as octet-stream is stored as it
  // is.
  expectAnswer(json(nullptr),
               call("qz_write", "{}", {{"x-path", (root / "a.txt").string()}, {"content-type", "application/octet-stream"}}),
               root, "bytes that look like JSON");
  EXPECT_EQ(slurp(root / "a.txt"), "{}");
}

TEST_F(FileCommandsTest, StoreRootIsMadeOnDemand) {
  const std::string root = fixture();
  // Neither new nor Zines exists yet, so the store's parents have to be made as well.
  state.store = fs::path(root) / "new/Zines";
  expectAnswer(json("@/new/Zines"), call("qz_store_dir", ""), root, "made");
  EXPECT_TRUE(fs::is_directory(state.store));
  // a.txt is a file, so no folder can be made below it.
  state.store = fs::path(root) / "a.txt/Zines";
  expectAnswer(error("Not a directory (os error 20): @/a.txt/Zines"), call("qz_store_dir", ""), root, "blocked");
  // "@/x" does not exist, which qz_store_rm otherwise answers with null. Getting the store's own
  // error shows that the root is prepared before the path is judged.
  expectAnswer(error("Not a directory (os error 20): @/a.txt/Zines"),
               call("qz_store_rm", at(nlohmann::json{{"path", "@/x"}}, root).dump()), root, "blocked rm");
}

TEST_F(FileCommandsTest, PermissionDenied) {
  const std::string root = fixture();
  // Root passes every permission check, but not the kernel's own folders.
  if (fs::is_directory("/sys/kernel")) {
    // EACCES and EPERM both lead to this text, so it does not matter which of the two the kernel
    // gives.
    expectAnswer(error("NotAllowedError: /sys/qf-test"), call("qz_mkdir", R"({"path":"/sys/qf-test"})"), root,
                 "kernel folder");
  }
  if (geteuid() == 0) {
    std::printf("[  SKIPPED ] locked-folder rows: running as root, which no folder mode stops\n");
    return;
  }
  // Without any rights on dir, its names cannot be read and f.bin cannot be reached through it,
  // although f.bin's own mode is unchanged.
  fs::permissions(fs::path(root) / "dir", fs::perms::none);
  expectAnswer(error("NotAllowedError: @/dir"), call("qz_list", at(nlohmann::json{{"path", "@/dir"}}, root).dump()),
               root, "list");
  expectAnswer(error("NotAllowedError: @/dir/f.bin"),
               call("qz_read", at(nlohmann::json{{"path", "@/dir/f.bin"}}, root).dump()), root, "read");
  // TearDown unlocks only base, so dir must be opened again here or its contents could not be
  // deleted.
  fs::permissions(fs::path(root) / "dir", fs::perms::owner_all);
}

TEST_F(FileCommandsTest, Write) {
  using Headers = std::map<std::string, std::string>;
  using Check = std::function<void(const fs::path&)>;
  struct Case {
    std::string what;
    Headers headers;  // "@" for the case's folder
    Want want;
    Check check = nullptr;
    // Runs between fixture() and the command, to play another program that changes or deletes the
    // file after its stamp was taken.
    std::function<void(const fs::path&)> before = nullptr;
  };
  // A stamp is the size, a dash and the modification time in ms: "11-1700000000123" for the
  // untouched a.txt.
  const std::string stamp = "11-" + std::to_string(kTime);
  // Searches the whole tree for temporary files, and is used after failed writes as well as good
  // ones. The iterator does not follow links to folders by default.
  const auto noTemp = [](const fs::path& r) {
    for (const auto& e : fs::recursive_directory_iterator(r)) {
      EXPECT_EQ(e.path().string().find(".qz-tmp"), std::string::npos) << e.path();
    }
  };
  // In paths, %C3%A9 and %20 are decoded, while "+" and broken escapes such as %zz and %2. stay as
  // they are. A decoded byte that is not UTF-8 becomes U+FFFD, the bytes EF BF BD. A raw non-ASCII
  // or control character makes the path count as missing; in a stamp, a raw non-ASCII character
  // counts as a mismatch, so the write is refused and not done unchecked.
  const Case table[] = {
      {"into a folder that does not exist yet", {{"x-path", "@/w/new/f.txt"}}, json(nullptr),
       [&](const fs::path& r) {
         EXPECT_EQ(slurp(r / "w/new/f.txt"), "NEW");
         noTemp(r);
       }},
      {"replaces a file", {{"X-Path", "@/a.txt"}}, json(nullptr),
       [&](const fs::path& r) {
         EXPECT_EQ(slurp(r / "a.txt"), "NEW");
         noTemp(r);
       }},
      {"percent-encoded path", {{"x-path", "@/caf%C3%A9%20a+b%zz%2.txt"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "caf\xC3\xA9 a+b%zz%2.txt"), "NEW"); }},
      {"invalid UTF-8 after decoding", {{"x-path", "@/bad%FF.txt"}}, json(nullptr),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "bad\xEF\xBF\xBD.txt"), "NEW"); }},
      {"raw non-ASCII path", {{"x-path", "@/caf\xC3\xA9.txt"}}, error("missing path")},
      {"control character in the path", {{"x-path", "@/a\n.txt"}}, error("missing path")},
      {"no path", {}, error("missing path")},
      {"matching stamp", {{"x-path", "@/a.txt"}, {"x-expected-stamp", stamp}}, json(nullptr),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "a.txt"), "NEW"); }},
      {"changed since it was read", {{"x-path", "@/a.txt"}, {"x-expected-stamp", stamp}}, error("QZ_FILE_CHANGED"),
       [&](const fs::path& r) {
         // The other program's text is 13 bytes against 11 in the stamp, so the size alone gives
         // the change away. Its text must survive.
         EXPECT_EQ(slurp(r / "a.txt"), "other program");
         noTemp(r);
       },
       [](const fs::path& r) { put(r / "a.txt", "other program"); }},
      {"deleted since it was read", {{"x-path", "@/a.txt"}, {"x-expected-stamp", stamp}}, error("QZ_FILE_CHANGED"),
       [&](const fs::path& r) {
         // With a stamp given, a missing file counts as changed and is not created again.
         EXPECT_FALSE(fs::exists(r / "a.txt"));
         noTemp(r);
       },
       [](const fs::path& r) { fs::remove(r / "a.txt"); }},
      {"stamp with a raw non-ASCII character", {{"x-path", "@/a.txt"}, {"x-expected-stamp", stamp + "\xC3\xA9"}},
       error("QZ_FILE_CHANGED")},
      // The temporary file is written, then the rename over a full folder fails.
      {"rename fails", {{"x-path", "@/dir"}}, error("Is a directory (os error 21): @/dir"),
       [&](const fs::path& r) {
         EXPECT_EQ(slurp(r / "dir/f.bin"), "abc");
         noTemp(r);
       }},
      {"parent is a file", {{"x-path", "@/a.txt/x"}}, error("Not a directory (os error 20): @/a.txt/x"),
       [](const fs::path& r) { EXPECT_EQ(slurp(r / "a.txt"), "hello world"); }},
  };
  for (const Case& c : table) {
    const std::string root = fixture();
    if (c.before) c.before(root);
    Headers headers;
    // Only header values get the folder; names keep their case, so the X-Path row shows that case
    // does not matter.
    for (const auto& [k, v] : c.headers) headers[k] = at(v, root);
    expectAnswer(c.want, call("qz_write", "NEW", headers), root, c.what);
    if (c.check) c.check(root);
  }
}

TEST_F(FileCommandsTest, WriteReplacesInOneStep) {
  const fs::path root = fixture();
  struct stat st{};
  // The stamp has to come from the file as it is before the write.
  ASSERT_EQ(stat((root / "a.txt").c_str(), &st), 0);
  // Someone still reading the old file keeps reading all of it.
  std::ifstream reader(root / "a.txt", std::ios::binary);
  // 3 << 20 is 3145728 bytes, far more than the old 11, so a write in place would be plain to see.
  const std::string big(3 << 20, 'x');
  Response r = call("qz_write", big, {{"x-path", (root / "a.txt").string()}, {"x-expected-stamp", stampOf(st)}});
  ASSERT_EQ(r.kind, Response::Kind::Json) << r.bytes;
  EXPECT_EQ(wire(r).body, "null");
  // Reading starts only after the write. The open stream still belongs to the old file, which
  // lives on until it is closed; had a.txt been overwritten in place, the new bytes would show up
  // here.
  std::stringstream old;
  old << reader.rdbuf();
  EXPECT_EQ(old.str(), "hello world");
  EXPECT_EQ(slurp(root / "a.txt"), big);

  // The page's stat gives the stamp of the next write.
  Response s = call("qz_stat", nlohmann::json{{"path", (root / "a.txt").string()}}.dump());
  // Builds the stamp by hand from qz_stat's answer, so this write succeeds only if both commands
  // round the time to ms in the same way.
  const std::string next = std::to_string(s.json["size"].get<std::uint64_t>()) + "-" +
                           std::to_string(s.json["mtime"].get<std::int64_t>());
  r = call("qz_write", "small", {{"x-path", (root / "a.txt").string()}, {"x-expected-stamp", next}});
  EXPECT_EQ(r.kind, Response::Kind::Json) << r.bytes;
  EXPECT_EQ(slurp(root / "a.txt"), "small");
}

// One HTTP exchange on its own thread, while this thread turns the main loop
// that the server and the bridge answer on. The whole reply, headers and all.
std::string exchange(int port, const std::string& request) {
  std::string reply;
  // Set by the client thread and read by this one, hence atomic.
  std::atomic<bool> done{false};
  std::thread client([&] {
    // If connecting fails, reply stays empty and the caller's checks fail, but done is still set
    // so that the wait ends.
    int fd = connectTo(port);
    if (fd >= 0) {
      (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      char buf[4096];
      // Reads until the server closes the connection, so the request must carry "Connection:
      // close".
      for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, static_cast<size_t>(n));
      close(fd);
    }
    done = true;
  });
  turnUntil([&] { return done.load(); });
  // reply belongs to the client thread until this join; only then may it be read here.
  client.join();
  return reply;
}

TEST_F(FileCommandsTest, RoundTripThroughTheLoopbackServer) {
  const fs::path root = fixture();
  Server server(bridge, state, newToken());
  server.setVerbose(false);
  std::string err;
  // Port 0 lets the system pick a free port, which server.port() then reports.
  ASSERT_TRUE(server.start(0, err)) << err;
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  // headers is pasted in as it is, so each line in it must end with \r\n.
  auto post = [&](const std::string& command, const std::string& headers, const std::string& body) {
    return exchange(server.port(), "POST /qz/" + command + " HTTP/1.1\r\nHost: " + host +
                                       "\r\nx-qz-token: " + server.token() + "\r\n" + headers +
                                       "Connection: close\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\n\r\n" + body);
  };
  // The length is given because the literal holds a NUL: 4 + 1 + 5 + 1 = 11 bytes.
  const std::string bytes("zine\0bytes\xff", 11);
  std::string reply = post("qz_write", "x-path: " + root.string() + "/caf%C3%A9/z.bin\r\n", bytes);
  EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
  EXPECT_EQ(slurp(root / "caf\xC3\xA9/z.bin"), bytes);

  reply = post("qz_read", "", nlohmann::json{{"path", (root / "caf\xC3\xA9/z.bin").string()}, {"start", 5}}.dump());
  EXPECT_NE(reply.find("application/octet-stream"), std::string::npos) << reply;
  // start 5 skips "zine" and the NUL, which leaves six bytes, and the body is the end of the
  // reply.
  EXPECT_EQ(reply.substr(reply.size() - 6), bytes.substr(5));

  reply = post("qz_stat", "", nlohmann::json{{"path", (root / "none").string()}}.dump());
  EXPECT_NE(reply.find(" 422 "), std::string::npos) << reply;
  // The body starts four characters after the start of the blank line's \r\n\r\n.
  EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "NotFoundError: " + (root / "none").string());
}

}  // namespace
}  // namespace qf::host
