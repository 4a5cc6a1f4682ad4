/*
 * Places a zine's photos into its frames by driving an Engine through JSON actions and views, then
 * writes the manifest back. A .zine file is first unpacked to a temporary folder, so both kinds of
 * input follow one path, and it is packed again at the end. The engine opens the manifest, the
 * photos still to place are gathered, a plan is asked for, and the fill is applied from that plan.
 * Disk is touched only after the engine has accepted the fill, so an earlier failure leaves the
 * zine as it was.
 */
#include "cli/fill.h"

#include <filesystem>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/system_input.h"
#include "cli/temp_folder.h"
#include "cli/zine_file.h"
#include "engine/api/engine.h"
#include "engine/error.h"
#include "native/files/plain_name.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/look_copy.h"
#include "native/zine_folder.h"

namespace qf::cli {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Sends an action that may change the zine. The time and random characters are supplied here with
// each action. Text that is not valid UTF-8 gets replacement characters, where dump would
// otherwise throw, and an "error" in the answer becomes an exception that runFill reports.
json call(Engine& engine, json action) {
  action["now"] = nowMs();
  action["rnd"] = randomChars(24);
  json answer = json::parse(engine.dispatch(action.dump(-1, ' ', false, json::error_handler_t::replace)));
  if (answer.contains("error")) throw Error(answer["error"].get<std::string>());
  return answer;
}

// The counterpart of call for views: the arguments go as given, so a view that wants the time must
// be passed "now". Answers may be arrays, as pictures.list is, and only an object can carry an
// error.
json ask(Engine& engine, const std::string& name, const json& args) {
  json answer = json::parse(engine.view(name, args.dump(-1, ' ', false, json::error_handler_t::replace)));
  if (answer.is_object() && answer.contains("error")) throw Error(answer["error"].get<std::string>());
  return answer;
}

// Each photo's look, from its kept file; a photo that cannot be read has none
// and goes last.
json lookVectors(Engine& engine, const json& bank, const fs::path& keep, std::ostream& out) {
  json vectors = json::object();
  for (const json& p : bank) {
    const std::string id = p.value("id", ""), f = p.value("f", "");
    std::vector<std::uint8_t> bytes;
    // The order of the tests matters: the name comes from the manifest, so it is joined to the
    // folder only once isPlainName accepts it.
    if (f.empty() || !files::isPlainName(f) || files::readFile((keep / f).string(), bytes) != 0) continue;
    try {
      style::Rgba copy = native::lookCopy(bytes);
      json m = json::parse(engine.measureLook(json{{"kept", id}, {"w", copy.w}, {"h", copy.h}}.dump(), copy.px));
      // Keyed by photo id, so a photo skipped above is simply absent from the vectors handed to
      // fill.plan.
      if (m.contains("vector")) vectors[id] = m["vector"];
    } catch (const Error& e) {
      out << "Not compared " << p.value("name", id) << ": " << e.what() << "\n";
    }
  }
  return vectors;
}

}  // namespace

std::string fillUsage() {
  return "quirefold fill ZINE [--by date|look|list] [--add-sheets] [--all-frames]\n"
         "  Places the zine's photos not used yet into its empty frames in reading order,\n"
         "  cover first: by date taken (the default), by likeness of look, or as listed.\n"
         "  --add-sheets adds sheets like the current one for the photos left over (at most\n"
         "  40); --all-frames fills every frame with every photo in Pictures.\n";
}

int runFill(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string path, by = "date";
  bool addSheets = false, allFrames = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << fillUsage();
      return 0;
    }
    if (args[i] == "--add-sheets") {
      addSheets = true;
    } else if (args[i] == "--all-frames") {
      allFrames = true;
    } else if (args[i] == "--by") {
      // The bound is tested first, so args[i + 1] is read only when it exists.
      if (i + 1 >= args.size() || (args[i + 1] != "date" && args[i + 1] != "look" && args[i + 1] != "list")) {
        err << "quirefold fill: --by takes date, look or list\n";
        return 2;
      }
      by = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      err << "quirefold fill: unknown option " << args[i] << "\n";
      return 2;
    } else if (path.empty()) {
      path = args[i];
    } else {
      err << "quirefold fill: one zine at a time\n";
      return 2;
    }
  }
  if (path.empty()) {
    err << "quirefold fill: which zine? (a zine folder, its zine.json or a .zine file)\n";
    return 2;
  }
  try {
    // A .zine is filled as the zine folder it holds, then written back in one step.
    std::optional<TempFolder> unpacked;
    fs::path zineFile;
    if (native::isZineFile(path)) {
      zineFile = path;
      // The folder is held by a variable outside this block because the manifest, the photos and
      // the final packing all still need it.
      unpacked.emplace();
      unpackZineFile(zineFile, unpacked->path / "zine", nowMs());
      path = (unpacked->path / "zine").string();
    }
    fs::path folder = path, manifestFile = path;
    // With an error code, is_directory does not throw: a path that does not exist is taken for a
    // manifest, and reading it below gives the error.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) manifestFile = folder / "zine.json";
    else folder = manifestFile.parent_path();
    std::string text;
    if (int e = files::readFileText(manifestFile.string(), text))
      throw Error("cannot read " + manifestFile.string() + ": " + files::systemReason(e));

    Engine engine;
    call(engine, {{"a", "zine.open"}, {"manifest", text}});
    json bank = ask(engine, "manifest", {{"now", nowMs()}}).value("bank", json::array());
    std::set<std::string> used;
    for (const json& p : ask(engine, "pictures.list", json::object()))
      if (p.value("used", false)) used.insert(p.value("id", ""));
    // Ids are kept in bank order. With --all-frames the used ones are included as well, since
    // every frame is filled anew.
    json photos = json::array();
    for (const json& p : bank)
      if (allFrames || !used.count(p.value("id", ""))) photos.push_back(p.value("id", ""));
    if (photos.empty()) {
      out << "No photos to place.\n";
      return 0;
    }
    // The plan's name for --by list is "bank"; date and look pass through unchanged.
    json planArgs = {{"photos", photos}, {"order", by == "list" ? "bank" : by},
                     {"frames", allFrames ? "all" : "empty"}, {"add", addSheets}};
    if (by == "look") planArgs["vectors"] = lookVectors(engine, bank, folder / "p", out);
    json plan = ask(engine, "fill.plan", planArgs);
    if (plan["fit"].get<int>() == 0) {
      out << "No empty frames. Use --all-frames or --add-sheets.\n";
      return 0;
    }
    // Takes the order and sheet count from the plan and the same frames choice it was made with,
    // so the fill matches what was planned. This changes only the engine's copy.
    json done = call(engine, {{"a", "zine.fill"}, {"photos", plan["order"]}, {"frames", planArgs["frames"]},
                              {"newSheets", plan["newSheets"]}});
    json manifest = ask(engine, "manifest", {{"now", nowMs()}});
    if (int e = files::replaceFile(manifestFile.string(), std::string_view(manifest.dump())))
      throw Error("could not write " + manifestFile.string() + ": " + files::systemReason(e));
    // Must follow the manifest's replacement, because the .zine is rebuilt from what the folder
    // now holds.
    if (!zineFile.empty()) writeZineFile(native::readZineFolder(folder.string()), zineFile, nowMs());
    out << done["toast"].get<std::string>();
    // Five photos chosen and three placed leave 2, told as "2 stay in Pictures."
    int left = static_cast<int>(photos.size()) - done["placed"].get<int>();
    if (plan["newSheets"].get<int>() > 0) out << " Added " << plan["newSheets"].get<int>() << " sheet(s).";
    if (left > 0) out << " " << left << " stay in Pictures.";
    out << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "quirefold fill: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace qf::cli
