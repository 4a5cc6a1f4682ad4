// Auto fill: the plan the Fill window shows and the fill itself, one undo step.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/auto_fill.h"
#include "engine/model/split_frames.h"
#include "engine/style/look_order.h"

namespace qf::api {

using nlohmann::json;

namespace {

// The photos named, each once and in Pictures.
std::vector<int> photosArg(const model::Zine& z, const json& a) {
  // Returns indices into the bank, in the order asked for. A repeated id keeps its first place: b,
  // a, b gives b, a.
  const json& ids = arg(a, "photos");
  if (!ids.is_array()) throw Error(tx("Argument {0} must be a list.", {"photos"}));
  std::vector<int> out;
  for (const json& id : ids) {
    // An entry that is not a string becomes -1 and is refused just like an unknown id.
    int k = id.is_string() ? model::findPhoto(z, id.get<std::string>()) : -1;
    if (k < 0) throw Error(tx("No such photo."));
    if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
  }
  return out;
}

// True for "all", false for "empty"; any other word throws, so a misspelt choice never falls back
// to one of the two.
bool allFrames(const json& a) {
  std::string f = stringArg(a, "frames");
  if (f != "all" && f != "empty") throw Error(tx("Argument {0} must be one of: {1}.", {"frames", "all, empty"}));
  return f == "all";
}

// All or nothing: a wrong length or a single entry that is not a number gives no vector, never a
// partly filled one.
std::optional<style::LookVector> vectorOf(const json& v) {
  if (!v.is_array() || v.size() != style::kLookVectorSize) return std::nullopt;
  style::LookVector out{};
  for (size_t k = 0; k < out.size(); ++k) {
    if (!v[k].is_number()) return std::nullopt;
    out[k] = v[k].get<double>();
  }
  return out;
}

// `fillOrder`: date, look (vectors given by photo id) or as listed.
std::vector<int> ordered(const model::Zine& z, const std::vector<int>& photos, const json& a) {
  std::string order = stringArg(a, "order");
  std::vector<int> idx;
  if (order == "date") {
    std::vector<double> dates;
    // A photo without a date counts as 0, so the list stays in step with photos.
    for (int k : photos) dates.push_back(z.bank[size_t(k)].d.value_or(0));
    idx = model::dateOrder(dates);
  } else if (order == "look") {
    const json& vectors = member(a, "vectors");
    std::vector<std::optional<style::LookVector>> looks;
    for (int k : photos) {
      const std::string& id = z.bank[size_t(k)].id;
      // A missing or unusable vector still takes a place as nullopt. Skipping it would shift the
      // positions that lookOrder answers with.
      looks.push_back(vectors.is_object() && vectors.contains(id) ? vectorOf(vectors[id]) : std::nullopt);
    }
    idx = style::lookOrder(looks);
  } else if (order == "bank") {
    // Ascending bank indices are the order of Pictures, whatever order the request used. These are
    // already bank indices, so they skip the mapping below.
    std::vector<int> sorted = photos;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  } else {
    throw Error(tx("Argument {0} must be one of: {1}.", {"order", "date, look, bank"}));
  }
  std::vector<int> out;
  // The order functions answer positions in photos, not bank indices. With photos 7, 2, 5 and idx
  // 2, 0, 1 the result is 5, 7, 2.
  for (int i : idx) out.push_back(photos[size_t(i)]);
  return out;
}

json slotJson(const model::Zine& z, const model::Slot& s) {
  // The photo is null when the path leads to no part or the part is empty.
  const model::Frame* part =
      model::frAt(z.sheets[size_t(s.z)].sides[size_t(s.si)].frames[size_t(s.i)], s.path);
  return {{"sheet", s.z}, {"side", s.si}, {"panel", s.i}, {"path", s.path}, {"label", s.l},
          {"photo", part && !part->id.empty() ? json(part->id) : json()}};
}

// Changes nothing. Its "order" and "newSheets" have the form that zine.fill takes as "photos" and
// "newSheets".
json planView(const json& a, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  std::vector<int> photos = ordered(z, photosArg(z, a), a);
  model::FillPlan plan = model::fillPlan(z, static_cast<int>(photos.size()), allFrames(a), flagArg(a, "add"));
  json order = json::array(), slots = json::array(), labels = json::array();
  int undated = 0;
  for (int k : photos) {
    order.push_back(z.bank[size_t(k)].id);
    // Written as "not greater than 0" so that missing, zero and negative dates all count as
    // undated.
    if (!(z.bank[size_t(k)].d.value_or(0) > 0)) ++undated;
  }
  for (const model::Slot& s : plan.slots) slots.push_back(slotJson(z, s));
  // What a new sheet's slots are called: those of an empty sheet like the current one.
  const model::Sheet& like = z.sheets.at(size_t(z.sa));
  // Builds a throwaway sheet with the fold, variant, paper and orientation of the current one;
  // only its slot labels are used.
  for (const model::Slot& s : model::fillSlots(model::blankSheet("", like.f, like.vi, like.p, like.o, 0, 0), 0, true))
    labels.push_back(s.l);
  return {{"order", order}, {"undated", undated}, {"slots", slots}, {"newSheets", plan.newSheets},
          {"newLabels", labels}, {"fit", plan.fit}};
}

// {photos: [ids in the order they go], frames, newSheets}.
void fillAction(Act& c) {
  model::Zine& z = c.st.editor.cur();
  std::vector<std::string> ids;
  // Ids are collected instead of indices because fillZine takes ids.
  for (int k : photosArg(z, c.a)) ids.push_back(z.bank[size_t(k)].id);
  long newSheets = indexArg(c.a, "newSheets");
  if (newSheets < 0 || newSheets > model::kMostNewSheets) throw Error(tx("No such sheet."));
  bool all = allFrames(c.a);
  // Every argument has been checked by now, so a refused request throws before the zine is
  // touched.
  c.st.editor.checkpoint();
  std::vector<model::Slot> filled = model::fillZine(z, ids, all, static_cast<int>(newSheets));
  c.st.editor.work.reset();
  // With nothing placed there is no first slot to go to, and front() on an empty vector is
  // undefined, so the shown sheet stays. Otherwise the view moves to the sheet and side of the
  // first photo placed.
  if (!filled.empty()) {
    z.sa = filled.front().z;
    z.sheets[size_t(z.sa)].shownSide = filled.front().si;
  }
  // Taken after the sheet and side are set, so the named step covers them too.
  c.st.editor.checkpoint("fill zine");
  size_t n = filled.size();
  c.answer["placed"] = n;
  // Only exactly 1 takes the singular; an empty fill says "Placed 0 photos."
  c.answer["toast"] = n == 1 ? tx("Placed 1 photo.") : tx("Placed {0} photos.", {std::to_string(n)});
  c.answer["sheet"] = z.sa;
  c.answer["redraw"] = true;
  c.answer["pictures"] = true;
}

}  // namespace

void registerFillActions(Actions& actions, Views& views) {
  views["fill.plan"] = planView;
  actions["zine.fill"] = fillAction;
}

}  // namespace qf::api
