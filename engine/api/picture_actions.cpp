// Taking files into the current zine's Pictures: the page reads and decodes,
// the engine decides what goes where and keeps the entries.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/pictures/conversions.h"
#include "engine/pictures/file_kind.h"
#include "engine/pictures/intake.h"
#include "engine/pictures/photo_record.h"
#include "engine/pictures/picture_limit.h"

namespace qf::api {

using nlohmann::json;
namespace pic = qf::pictures;

namespace {

const char* kindName(pic::FileKind k) {
  switch (k) {
    case pic::FileKind::picture: return "picture";
    case pic::FileKind::heif: return "heif";
    case pic::FileKind::tiff: return "tiff";
    case pic::FileKind::pdf: return "pdf";
    case pic::FileKind::project: return "project";
    case pic::FileKind::other: break;
  }
  return "other";
}

const char* stepName(pic::IntakeStep s) {
  switch (s) {
    case pic::IntakeStep::stop: return "stop";
    case pic::IntakeStep::style: return "style";
    case pic::IntakeStep::ask: return "ask";
    case pic::IntakeStep::add: return "add";
  }
  return "stop";
}

std::uint64_t sizeOf(const json& j, const char* key = "size") {
  double s = j.is_number() ? j.get<double>() : -1;
  if (!(s >= 0) || s > 1e15 || s != static_cast<double>(static_cast<std::uint64_t>(s)))
    throw Error(tx("Argument {0} must be a whole number.", {key}));
  return static_cast<std::uint64_t>(s);
}

long long timeOf(const json& o, const char* key) {
  const json& v = member(o, key);
  if (!v.is_number()) return 0;
  double t = v.get<double>();
  return t > 0 && t < 1e15 ? static_cast<long long>(t) : 0;
}

int pixelsOf(const json& o, const char* key) {
  double v = numberArg(o, key);
  if (!(v >= 1) || v > 1e6) throw Error(tx("Argument {0} must be a whole number.", {key}));
  return static_cast<int>(v);
}

// The open zine's Pictures as the already-there rule sees them. The kept
// bytes live in the page, so their sizes come with the call ({id: size});
// a photo without one matches nothing.
std::vector<pic::HeldPhoto> heldPhotos(const Engine::State& st, const json& sizes) {
  std::vector<pic::HeldPhoto> held;
  const model::Zine* z = st.editor.currentZine();
  if (!z) return held;
  for (const model::Photo& p : z->bank) {
    const json& s = sizes.is_object() ? member(sizes, p.id.c_str()) : sizes;
    double n = s.is_number() ? s.get<double>() : 0;
    held.push_back({p.name, n > 0 && n < 1e15 ? static_cast<std::uint64_t>(n) : 0});
  }
  return held;
}

json indices(const std::vector<size_t>& v) { return json(v); }

// {files: [{name, path?, type?, size}], sizes?: {id: size}}: answers how intake goes on, with the
// pictures' runs (indices into files) and what comes after the projects.
void sortFiles(Act& c) {
  const json& list = arg(c.a, "files");
  if (!list.is_array()) throw Error(tx("Argument {0} must be a list.", {"files"}));
  std::vector<pic::IntakeFile> files;
  for (const json& f : list) {
    if (!f.is_object()) throw Error(tx("Argument {0} must be an object.", {"files"}));
    pic::IntakeFile one;
    one.name = stringArg(f, "name");
    if (member(f, "path").is_string()) one.path = f["path"].get<std::string>();
    if (member(f, "type").is_string()) one.type = f["type"].get<std::string>();
    one.size = sizeOf(member(f, "size"));
    files.push_back(std::move(one));
  }
  pic::IntakeSort sorted = pic::sortIntake(files, heldPhotos(c.st, member(c.a, "sizes")));
  bool matchStyle = editor::setting(c.st.settings, "am") == "st";
  pic::IntakeNext next = pic::intakeNext(sorted, c.st.editor.currentZine() != nullptr, matchStyle);

  std::vector<size_t> adding = sorted.pdfs;
  adding.insert(adding.end(), sorted.pictures.begin(), sorted.pictures.end());
  std::vector<pic::FileKind> kinds;
  for (size_t i : adding) kinds.push_back(pic::kindOf(files[i].name, files[i].type));
  json runs = json::array();
  for (const pic::AddRun& r : pic::addRuns(kinds)) {
    std::vector<size_t> at;
    for (size_t k : r.files) at.push_back(adding[k]);
    runs.push_back({{"kind", kindName(r.kind)}, {"files", at}});
  }
  c.answer["hidden"] = indices(sorted.hidden);
  c.answer["already"] = indices(sorted.already);
  c.answer["alreadyMessage"] = sorted.alreadyMessage;
  c.answer["projects"] = indices(sorted.projects);
  c.answer["pictures"] = indices(sorted.pictures);
  c.answer["pdfs"] = indices(sorted.pdfs);
  c.answer["skipped"] = sorted.skipped;
  c.answer["skippedMessage"] = pic::skippedMessage(sorted.skipped);
  c.answer["nothingLeft"] = sorted.nothingLeft;
  c.answer["onlyProjects"] = sorted.onlyProjects;
  c.answer["runs"] = runs;
  c.answer["next"] = {{"step", stepName(next.step)},
                      {"message", next.message},
                      {"question", next.question},
                      {"button", next.button}};
}

// {records: [{name, type, size, w, h, cd?, ft?, turl?}], now, rnd}: new
// Pictures entries in the current zine; answers their ids and whether each
// needs a preview.
void addPictures(Act& c) {
  model::Random rnd = rndArg(c.a);
  long long now = nowArg(c.a);
  // Photos go to the zine that was open when adding began, even after a tab switch.
  const json& key = member(c.a, "zine");
  model::Zine* z = key.is_string() ? c.st.editor.zineByKey(key.get<std::string>()) : c.st.editor.currentZine();
  if (!z) throw Error(key.is_string() ? tx("The zine was closed before its photos were added.") : tx("Start or open a zine first"));
  const json& list = arg(c.a, "records");
  if (!list.is_array()) throw Error(tx("Argument {0} must be a list.", {"records"}));
  json ids = json::array(), previews = json::array();
  for (const json& r : list) {
    if (!r.is_object()) throw Error(tx("Argument {0} must be an object.", {"records"}));
    std::string type = member(r, "type").is_string() ? r["type"].get<std::string>() : "image/jpeg";
    // Only picture types: the page makes data: addresses from it.
    if (type.rfind("image/", 0) != 0) throw Error(tx("Argument {0} must be text.", {"type"}));
    std::uint64_t size = sizeOf(member(r, "size"));
    pic::PhotoRecord rec = pic::newPhotoRecord(stringArg(r, "name"), type, size, pixelsOf(r, "w"),
                                               pixelsOf(r, "h"), timeOf(r, "cd"), timeOf(r, "ft"), now, rnd);
    const json& turl = member(r, "turl");
    if (turl.is_string() && turl.get<std::string>().rfind("data:image/", 0) == 0) rec.turl = turl.get<std::string>();
    model::Photo entry = pic::bankEntry(rec);
    z->bank.push_back(std::move(entry));
    ids.push_back(rec.id);
    previews.push_back(rec.pvq);
  }
  c.answer["ids"] = ids;
  c.answer["previews"] = previews;
}

}  // namespace

void registerPictureActions(Actions& actions, Views& views) {
  actions["pictures.sort"] = sortFiles;
  actions["pictures.add"] = addPictures;
  // The texts intake shows: {adding: [done, total]} or {unread: [name, reason]}.
  views["pictures.text"] = [](const json& args, const Engine::State&) -> json {
    const json& adding = member(args, "adding");
    if (adding.is_array() && adding.size() == 2 && adding[0].is_number() && adding[1].is_number())
      return pic::addingText(sizeOf(adding[0], "adding"), sizeOf(adding[1], "adding"));
    const json& unread = member(args, "unread");
    if (unread.is_array() && unread.size() == 2 && unread[0].is_string() && unread[1].is_string())
      return pic::couldNotRead(unread[0].get<std::string>(), unread[1].get<std::string>());
    throw Error(tx("Argument {0} must be a list.", {"adding"}));
  };

  // A picture over the pixel limit (the setting mpx) is refused before it is
  // decoded, for the reason the command line gives; null when it may be decoded.
  views["pictures.limit"] = [](const json& args, const Engine::State& st) -> json {
    const double w = numberArg(args, "w"), h = numberArg(args, "h");
    if (!(w >= 0 && h >= 0 && w <= 4294967295.0 && h <= 4294967295.0))
      throw Error(tx("Argument {0} must be a number.", {"w"}));
    try {
      pic::checkPictureSize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h),
                            editor::setting(st.settings, "mpx").get<double>());
    } catch (const Error& e) {
      return e.what();
    }
    return nullptr;
  };

  // What a file that holds several pictures becomes: how many are taken, their
  // names, and for a PDF the question before a long one and the busy texts.
  views["pictures.convert"] = [](const json& args, const Engine::State&) -> json {
    const std::string kind = stringArg(args, "kind"), file = stringArg(args, "file");
    const int found = static_cast<int>(sizeOf(member(args, "found"), "found"));
    json out = json::object();
    json names = json::array();
    if (kind == "heif" || kind == "tiff") {
      const int taken = std::min(found, kind == "heif" ? pic::maxHeifImages : pic::maxPages);
      for (int i = 1; i <= taken; ++i)
        names.push_back(kind == "heif" ? pic::heifPhotoName(file, i, found) : pic::tiffPhotoName(file, i, found));
      out["taken"] = taken;
    } else if (kind == "pdf") {
      const bool useAll = member(args, "useAll").is_boolean() && args["useAll"].get<bool>();
      const int taken = pic::pdfPagesTaken(found, useAll);
      json pages = json::array();
      for (int i = 1; i <= taken; ++i) {
        names.push_back(pic::pdfPhotoName(file, i, taken));
        std::optional<std::string> text = pic::readingPageText(file, i, taken);
        pages.push_back(text ? json(*text) : json(nullptr));
      }
      if (std::optional<std::string> q = pic::pdfQuestion(file, found)) {
        out["question"] = *q;
        out["button"] = pic::pdfUseAllButton();
      }
      out["reading"] = pic::readingText(file);
      out["pageTexts"] = std::move(pages);
      out["taken"] = taken;
    } else {
      throw Error(tx("Argument {0} must be heif, tiff or pdf.", {"kind"}));
    }
    out["names"] = std::move(names);
    return out;
  };

  // The raster a PDF page of w × h points is drawn at (dpi 0: the default).
  views["pictures.pdfRaster"] = [](const json& args, const Engine::State&) -> json {
    const pic::PdfRaster r = pic::pdfRaster(numberArg(args, "w"), numberArg(args, "h"), numberArg(args, "dpi"));
    return {{"scale", r.scale}, {"w", r.w}, {"h", r.h}};
  };
}

}  // namespace qf::api
