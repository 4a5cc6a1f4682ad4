// The zine store's rules as the page asks for them: what a save writes,
// which zines need one, what a listing shows, what tidying removes and which
// names are free. The page does the file work and keeps the clock.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/sig.h"
#include "engine/store/card.h"
#include "engine/store/empty_zine.h"
#include "engine/store/free_name.h"
#include "engine/store/listing.h"
#include "engine/store/needs_saving.h"
#include "engine/store/save_plan.h"
#include "engine/store/store_manifest.h"
#include "engine/store/tidy.h"

namespace qf::api {

using nlohmann::json;
using model::Zine;

namespace {

// Reads an optional list of strings. Null gives an empty list, but any other value that is not a
// list, or a single entry that is not a string, rejects the whole argument, so callers never work
// from half a list.
std::vector<std::string> stringList(const json& a, const char* key) {
  const json& v = member(a, key);
  if (v.is_null()) return {};
  if (!v.is_array()) throw Error(tx("Argument {0} must be a list.", {key}));
  std::vector<std::string> out;
  for (const json& s : v) {
    if (!s.is_string()) throw Error(tx("Argument {0} must be a list.", {key}));
    out.push_back(s.get<std::string>());
  }
  return out;
}

// Without "zine" the index is -1, which is handed on to the editor to resolve. The range is
// checked while the value is still a long, so a huge number is refused before the cast to int
// could change it.
int zineIndexOf(const json& a, const Engine::State& st) {
  long i = indexArgOr(a, "zine", -1);
  if (i < -1 || i > 1000000) throw Error(tx("No such zine."));
  return st.editor.zineIndex(static_cast<int>(i));
}

// One save's capture: the zine gets its lasting id if it has none, and the
// manifest and the signature are taken from the same state, so that a change
// made while the files are being written still counts as unsaved.
void capture(Act& c) {
  int index = zineIndexOf(c.a, c.st);
  long long now = nowArg(c.a);
  // An id that is already there is kept, so saving again stays with the same zine. The random
  // input is read only in this branch.
  if (c.st.editor.zines()[static_cast<size_t>(index)].storeId.empty()) {
    model::Random rnd = rndArg(c.a);
    c.st.editor.setStoreId(index, model::zid(now, rnd));
  }
  // Taken after the id is set, so the manifest, the signature and the card below all describe the
  // zine with its id.
  const Zine& z = c.st.editor.zines()[static_cast<size_t>(index)];
  std::vector<std::string> disk = stringList(c.a, "onDisk");
  // The same `now` goes into the manifest and the card, which keeps their saved times equal.
  json manifest = store::storeManifest(z, now);
  json writes = json::array();
  // The photos are chosen from the manifest just built, less the files already on disk. This has
  // to come before the manifest is moved into the answer below.
  for (const store::PhotoWrite& w : store::photosToWrite(manifest, {disk.begin(), disk.end()}))
    writes.push_back({{"id", w.id}, {"f", w.f}, {"type", w.type}});
  c.answer["zid"] = z.storeId;
  c.answer["sig"] = model::sig(z);
  c.answer["manifest"] = std::move(manifest);
  c.answer["write"] = std::move(writes);
  c.answer["card"] = store::cardJson(z, now, "", "");
  c.answer["cardKey"] = store::cardPicturesKey(z);
  c.answer["cardPlan"] = store::cardPicturesPlan(z);
}

// One entry for each open zine, in the editor's order. The signature is worked out once and used
// both to decide `needs` and as the answer's `sig`, so the two can't disagree.
json zinesView(const json&, const Engine::State& st) {
  json out = json::array();
  for (const Zine& z : st.editor.zines()) {
    std::string sig = model::sig(z);
    out.push_back({{"key", z.openKey},
                   {"zid", z.storeId},
                   {"name", z.name},
                   {"needs", store::needsSaving(z, sig)},
                   {"empty", store::isEmptyZine(z)},
                   {"sig", sig}});
  }
  return out;
}

// `folders` must be a list, but an entry without a text name is passed over and doesn't fail the
// listing. A folder whose card is null still reaches listStore, which decides what to do with it.
json listView(const json& args, const Engine::State&) {
  const json& folders = member(args, "folders");
  if (!folders.is_array()) throw Error(tx("Argument {0} must be a list.", {"folders"}));
  std::vector<store::StoreFolder> list;
  for (const json& f : folders)
    if (f.is_object() && f.contains("name") && f["name"].is_string())
      list.push_back({f["name"].get<std::string>(), member(f, "card")});
  store::Listing l = store::listStore(list, nowArg(args), stringList(args, "open"));
  return {{"live", l.live}, {"deleted", l.deleted}, {"purge", l.purge}};
}

json tidyView(const json& args, const Engine::State&) {
  const json& files = member(args, "files");
  if (!files.is_array()) throw Error(tx("Argument {0} must be a list.", {"files"}));
  std::vector<store::PhotoFileOnDisk> onDisk;
  // Only entries with both a name and a numeric time go on, since the age of a file is compared
  // with `saved` and one without a time couldn't be judged.
  for (const json& f : files)
    if (f.is_object() && f.contains("name") && f["name"].is_string() && f.contains("mtime") && f["mtime"].is_number())
      onDisk.push_back({f["name"].get<std::string>(), f["mtime"].get<long long>()});
  const json& manifests = member(args, "manifests");
  std::vector<json> list;
  if (manifests.is_array()) list.assign(manifests.begin(), manifests.end());
  return store::filesToTidy(onDisk, list, static_cast<long long>(numberArg(args, "saved")));
}

json freeNameView(const json& args, const Engine::State&) {
  return store::freeName(stringArg(args, "name"), stringList(args, "taken"));
}

}  // namespace

// Capture is the only action here because it may give a zine its id. The others get the state as
// const and only answer questions.
void registerStoreActions(Actions& actions, Views& views) {
  actions["store.capture"] = capture;
  views["store.zines"] = zinesView;
  views["store.list"] = listView;
  views["store.tidy"] = tidyView;
  views["store.freeName"] = freeNameView;
}

}  // namespace qf::api
