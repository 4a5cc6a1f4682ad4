// The Pictures list: its order, its own selection, removing photos.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/undo.h"
#include "engine/editor/gestures/frame_ops.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/pictures/intake.h"
#include "engine/pictures/pictures_list.h"

namespace qf::api {

using nlohmann::json;
namespace pic = qf::pictures;

namespace {

model::Zine& openZine(Engine::State& st) {
  model::Zine* z = st.editor.currentZine();
  if (!z) throw Error(tx("Start or open a zine first"));
  return *z;
}

// The photos of `ids` that are in Pictures; others (removed meanwhile) are
// passed over.
std::set<std::string> heldIds(const model::Zine& z, const json& ids) {
  if (!ids.is_array()) throw Error(tx("Argument {0} must be a list.", {"ids"}));
  std::set<std::string> asked, held;
  for (const json& id : ids)
    if (id.is_string()) asked.insert(id.get<std::string>());
  for (const model::Photo& p : z.bank)
    if (asked.count(p.id)) held.insert(p.id);
  return held;
}

// {ids, confirmed?}: when frames use them and the user has not confirmed,
// answers the question and changes nothing.
void removePhotos(Act& c) {
  model::Zine& z = openZine(c.st);
  const std::set<std::string> ids = heldIds(z, arg(c.a, "ids"));
  c.answer["done"] = false;
  if (ids.empty()) return;
  const size_t frames = pic::framesUsing(z, ids);
  if (frames > 0 && !flagArgOr(c.a, "confirmed", false)) {
    std::vector<std::string> names;
    for (const model::Photo& p : z.bank)
      if (ids.count(p.id)) names.push_back(p.name);
    const std::string q = pic::removeQuestion(names, frames);
    const size_t cut = q.find("\n\n");
    c.answer["ask"] = {{"title", q.substr(0, cut)},
                       {"message", cut == std::string::npos ? std::string() : q.substr(cut + 2)},
                       {"button", tx("Remove")}};
    return;
  }
  const std::vector<std::string> names = c.st.editor.removePictures(ids);
  c.answer["done"] = true;
  c.answer["removed"] = ids;
  c.answer["toast"] = pic::removedMessage(names);
  c.answer["selection"] = editor::gestures::selectionJson(c.st.editor);
  c.answer["redraw"] = true;
}

// {id}: the photo into the selected frame part, as a plain click in the list.
void placePhoto(Act& c) {
  openZine(c.st);
  bool done = editor::gestures::placePhoto(c.st.editor, stringArg(c.a, "id"));
  c.answer["done"] = done;
  if (!done) return;
  c.answer["selection"] = editor::gestures::selectionJson(c.st.editor);
  c.answer["redraw"] = true;
}

// FNV-1a, enough to tell one state of the list from the next.
void mix(uint64_t& h, const std::string& s) {
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
  h = (h ^ 0xffu) * 1099511628211ull;  // ends the field, so "ab"+"c" differs from "a"+"bc"
}

// What the list shows, in a few characters: it changes whenever a photo
// comes, goes, is renamed, gets another thumbnail or is used or let go, and
// costs no copy of the thumbnails, so the panel can ask on every change.
std::string listSignature(const model::Zine& z) {
  const std::set<std::string> used = editor::usedPhotos(z);
  uint64_t h = 14695981039346656037ull;
  for (const model::Photo& p : z.bank) {
    mix(h, p.id);
    mix(h, p.name);
    // A thumbnail is fixed when its photo comes in; its length and ends are
    // enough to notice one given again.
    static const std::string none;
    const std::string& t = p.t ? *p.t : none;
    mix(h, std::to_string(t.size()) + (t.size() > 32 ? t.substr(t.size() - 32) : t));
    mix(h, used.count(p.id) ? "u" : "-");
  }
  char out[40];
  std::snprintf(out, sizeof out, "%zu-%016llx", z.bank.size(), static_cast<unsigned long long>(h));
  return out;
}

}  // namespace

void registerPicturesListActions(Actions& actions, Views& views) {
  actions["pictures.remove"] = removePhotos;
  actions["pictures.place"] = placePhoto;

  views["pictures.list"] = [](const json&, const Engine::State& st) -> json {
    json out = json::array();
    const model::Zine* z = st.editor.currentZine();
    if (!z) return out;
    for (const pic::ListedPhoto& p : pic::picturesList(*z))
      out.push_back({{"id", p.id}, {"name", p.name}, {"t", p.thumb}, {"used", p.used}});
    return out;
  };
  // Changes exactly when `pictures.list` would answer differently; empty with no zine open.
  views["pictures.sig"] = [](const json&, const Engine::State& st) -> json {
    const model::Zine* z = st.editor.currentZine();
    return z ? listSignature(*z) : std::string();
  };
  // With Match one style, what is said when `files` are too few to compare;
  // empty when they are enough.
  views["pictures.styleFew"] = [](const json& args, const Engine::State&) -> json {
    const long n = indexArg(args, "files");
    if (n < 0) throw Error(tx("Argument {0} must be a whole number.", {"files"}));
    return pic::styleOpens(static_cast<size_t>(n)) ? std::string() : pic::styleFewMessage(static_cast<size_t>(n));
  };
}

}  // namespace qf::api
