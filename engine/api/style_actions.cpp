// Match one style: the batch being measured, its looks and the choice the
// window offers. The page decodes each file to its small copy and hands the
// pixels to Engine::measureLook; the rest is asked for by name.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/style/look_batch.h"

namespace qf::api {

using nlohmann::json;

namespace {

json indices(const std::vector<int>& v) { return json(v); }

// {count}: a new batch; what the last one measured is dropped.
void beginAction(Act& c) {
  long count = indexArg(c.a, "count");
  if (count < 0 || count > 100000) throw Error(tx("Argument {0} must be a whole number.", {"count"}));
  c.st.looks->begin(static_cast<int>(count));
}

// {strictness, skip, limit (0: none), group?}: the looks found and the choice.
void looksAction(Act& c) {
  double strictness = numberArg(c.a, "strictness");
  long limit = indexArg(c.a, "limit");
  if (limit < 0 || limit > 999) throw Error(tx("Argument {0} must be a whole number.", {"limit"}));
  std::vector<std::string> kept;
  if (const model::Zine* z = c.st.editor.currentZine())
    for (const model::Photo& p : z->bank) kept.push_back(p.id);
  style::BatchLooks looks = c.st.looks->looks(strictness, kept, static_cast<int>(indexArgOr(c.a, "group", -1)),
                                               flagArg(c.a, "skip"), static_cast<int>(limit));
  json groups = json::array();
  for (const style::NamedGroup& g : looks.groups) {
    json palette = json::array();
    for (const style::Swatch& s : g.palette) palette.push_back({{"colour", s.colour}, {"weight", s.weight}});
    groups.push_back({{"name", g.name}, {"like", g.group.likePictures}, {"members", indices(g.group.members)},
                      {"palette", palette}});
  }
  c.answer["groups"] = groups;
  c.answer["group"] = looks.group;
  c.answer["chosen"] = indices(looks.choice.chosen);
  c.answer["similar"] = indices(looks.choice.similar);
}

}  // namespace

json measureLook(Engine::State& st, const json& req, std::span<const std::uint8_t> rgba) {
  long w = indexArg(req, "w"), h = indexArg(req, "h");
  if (w < 1 || h < 1 || w > 4096 || h > 4096 || rgba.size() != size_t(w) * size_t(h) * 4)
    throw Error(tx("The drawing size is out of range."));
  const style::BatchPhoto* p = nullptr;
  if (req.contains("kept")) {
    p = &st.looks->measureKept(stringArg(req, "kept"), rgba, static_cast<int>(w), static_cast<int>(h));
  } else {
    long index = indexArg(req, "index");
    if (index < 0 || index >= st.looks->size()) throw Error(tx("No such photo."));
    double time = req.contains("time") ? numberArg(req, "time") : 0;
    p = &st.looks->measure(static_cast<int>(index), rgba, static_cast<int>(w), static_cast<int>(h), time);
  }
  return {{"vector", p->measured.vector}, {"sharp", p->features.sharp}};
}

void registerStyleActions(Actions& actions, Views&) {
  actions["style.begin"] = beginAction;
  actions["style.looks"] = looksAction;
}

}  // namespace qf::api
