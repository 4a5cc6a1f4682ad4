/*
 * Carries out two commands. The listing asks the engine for its "looks" view and prints it as text
 * or JSON. The drawing command parses its arguments into a Request, which then goes either through
 * decode, filter and encode to a picture file, or through the colour table to a .cube text. Both
 * of these build their look from the same one-entry stack, so name and strength mean the same in
 * each. File failures are thrown as Error with the system's reason, while usage mistakes come back
 * from the parser as text.
 */
#include "cli/look.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/drawing_command.h"
#include "engine/api/engine.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/looks/cube_file.h"
#include "engine/looks/presets.h"
#include "engine/looks/prepared_look.h"
#include "engine/looks/table_caches.h"
#include "engine/model/decimal_text.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"
#include "native/look_surface.h"
#include "native/png.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quirefold look apply --look NAME [--strength S] IN OUT\n"
    "       quirefold look cube --look NAME [--strength S] -o OUT.cube\n"
    "  NAME: a look's id or name (quirefold looks lists them); S: 0 … 1, 1 unless given\n"
    "  IN: a JPEG, PNG or WebP picture; OUT: .png, .jpg or .jpeg\n";

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes outside ASCII can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Matches the whole id or the whole name, whatever the case: "GOLD" finds the id "gold", but part
// of a name finds nothing. Null when no preset matches.
const looks::Preset* findLook(const std::string& name) {
  for (const looks::Preset& p : looks::presets())
    if (lower(std::string(p.id)) == lower(name) || lower(std::string(p.name)) == lower(name)) return &p;
  return nullptr;
}

// What the parser gathers for either verb. After a successful parse, look is not null and out is
// set; files holds IN and OUT for apply and is empty for cube.
struct Request {
  std::string verb;
  const looks::Preset* look = nullptr;
  double strength = 1;
  std::vector<fs::path> files;
  fs::path out;
};

// Fills r and returns nothing on success, or the text of the first mistake found. On a mistake r
// may be half filled and must not be used.
std::optional<std::string> parse(const std::vector<std::string>& args, Request& r) {
  if (args.size() < 2) return "say apply or cube";
  r.verb = args[1];
  if (r.verb != "apply" && r.verb != "cube") return "unknown verb " + r.verb + " (apply or cube)";
  // Kept apart from r.look so that a missing --look and an unknown name get different messages,
  // whatever the order of the options.
  std::optional<std::string> name;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--look") {
      name = valueAfter(args, i);
      if (!name) return "--look needs a name";
    } else if (a == "--strength") {
      auto s = numberIn(valueAfter(args, i), 0, 1);
      if (!s) return "--strength needs a number from 0 to 1";
      r.strength = *s;
    } else if (a == "-o" && r.verb == "cube") {
      auto v = valueAfter(args, i);
      if (!v) return "-o needs a file";
      // The condition above takes -o for cube alone; with apply it falls through to the unknown
      // option message, since OUT is positional there.
      r.out = *v;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else {
      r.files.emplace_back(a);
    }
  }
  if (!name) return "no look given: --look NAME";
  r.look = findLook(*name);
  if (!r.look) return "unknown look \"" + *name + "\" (quirefold looks lists them)";
  // The two verbs part here: cube wants no positional files and a -o, apply wants exactly two
  // files and takes its output from the second.
  if (r.verb == "cube") {
    if (!r.files.empty()) return "unexpected " + r.files[0].string();
    if (r.out.empty()) return "no output given: -o OUT.cube";
    return std::nullopt;
  }
  if (r.files.size() != 2) return "give one picture IN and one OUT";
  r.out = r.files[1];
  // Lowered before comparing, so "Photo.JPG" is accepted. The same test in applyLook picks the
  // encoder, so a newly allowed ending needs a branch there as well.
  const std::string ext = lower(r.out.extension().string());
  if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") return "OUT must end in .png, .jpg or .jpeg";
  return std::nullopt;
}

model::Look stackOf(const Request& r) {
  return looks::singleLook(std::string(r.look->id), std::string(r.look->name), r.look->p, r.strength);
}

void write(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // A non-zero result is the system's error number, turned into words for the message.
  if (int err = files::replaceFile(path.string(), bytes))
    throw Error("cannot write " + path.string() + ": " + files::systemReason(err));
}

int applyLook(const Request& r, std::ostream& out) {
  std::vector<std::uint8_t> bytes;
  if (int err = files::readFile(r.files[0].string(), bytes))
    throw Error("cannot read " + r.files[0].string() + ": " + files::systemReason(err));
  native::Surface picture = native::decodeImage(bytes);
  looks::TableCaches tables;
  // No prepared look means there is nothing to apply, and the decoded picture is written on
  // unfiltered. The filter gets the file's name without its folder, so moving the picture
  // elsewhere does not change what is passed in.
  if (auto look = looks::prepareLook(tables, stackOf(r)))
    native::filterSurface(picture.get(), *look, r.files[0].filename().string());
  const std::string ext = lower(r.out.extension().string());
  if (ext == ".png") {
    native::writePng(picture.get(), r.out.string());
  } else {
    // Reached for .jpg and .jpeg alike, as the parser has let no other ending through.
    write(r.out, native::encodeJpeg(picture.get(), 92));
  }
  out << r.out.string() << "\n";
  return 0;
}

int writeCube(const Request& r, std::ostream& out) {
  looks::TableCaches tables;
  auto table = tables.stack(stackOf(r));
  // Strength 0 is no look at all: the identity table (a stack of no entries).
  const std::string text = looks::cubeFile(std::string(r.look->name), table ? *table : looks::stackTable({}));
  // The text is viewed as bytes without a copy, so it has to stay alive until write returns.
  write(r.out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  out << r.out.string() << "\n";
  return 0;
}

}  // namespace

int runLooks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool asJson = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--json") {
      err << "quirefold looks: unknown option " << args[i] << " (only --json)\n";
      return 2;
    }
    // Repeating --json is harmless, and any other argument has already ended the command.
    asJson = true;
  }
  Engine engine;
  const nlohmann::json v = nlohmann::json::parse(engine.view("looks", "{}"));
  if (asJson) {
    // The view's "presets" are published under the key "looks"; the settings keep their key
    // "params".
    out << nlohmann::json{{"looks", v["presets"]}, {"params", v["params"]}}.dump(2) << "\n";
    return 0;
  }
  for (const auto& p : v["presets"]) {
    out << p["id"].get<std::string>() << " \xE2\x80\x94 " << p["n"].get<std::string>() << "\n  "
        << p["d"].get<std::string>() << "\n";
  }
  out << "\n" << tx("Settings of a look") << ":\n";
  for (const auto& p : v["params"]) {
    out << "  " << p["k"].get<std::string>() << "  " << p["label"].get<std::string>();
    // The kind decides how the allowed values are shown: a range for a number, on / off for a
    // switch, and a colour pattern for whatever is left. A new kind would therefore be listed as a
    // colour until it gets its own branch.
    if (p["kind"] == "number")
      out << "  " << model::decimalText(p["min"].get<double>(), 3) << " \xE2\x80\xA6 "
          << model::decimalText(p["max"].get<double>(), 3);
    else if (p["kind"] == "switch")
      out << "  " << tx("on / off");
    else
      out << "  #RRGGBB";
    out << "\n";
  }
  return 0;
}

int runLook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Lives outside the two lambdas because the first fills it and the second reads it.
  Request r;
  return runDrawingCommand(
      "look", kUsage, err, [&] { return parse(args, r); },
      [&] { return r.verb == "apply" ? applyLook(r, out) : writeCube(r, out); });
}

}  // namespace qf::cli
