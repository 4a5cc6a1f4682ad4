#include "engine/editor/settings.h"

#include "engine/editor/lists.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/papers.h"

namespace qf::editor {

using nlohmann::json;

namespace {

bool validOrientation(const json& v) {
  return v.is_string() && (v == "p" || v == "l" || v == "auto");
}

}  // namespace

json readSettings(const json& stored) {
  json s = stored.is_object() ? stored : json::object();
  // The photo spacing default changed to none: the first start after that
  // change resets it once, later starts keep what the user chose.
  if (!s.contains("m2")) {
    s["pd"] = 0;
    s["m2"] = 1;
  }
  s["z"] = cleanList(s.contains("z") ? s["z"] : json(), catalogueIds("z"));
  s["f"] = cleanList(s.contains("f") ? s["f"] : json(), catalogueIds("f"));
  if (s.contains("o") && !validOrientation(s["o"])) s.erase("o");
  if (s.contains("p") && !s["p"].is_string()) s.erase("p");
  return s;
}

json withSetting(const json& settings, const std::string& key, const json& value) {
  if (key.empty()) throw Error(tx("A setting needs a name."));
  if (key == "o" && !validOrientation(value)) throw Error(tx("Orientation must be p, l or auto."));
  if (key == "p" && !(value.is_string() && !value.get<std::string>().empty()))
    throw Error(tx("A paper size needs a name."));
  if (key == "cps") {
    if (!value.is_array() || value.size() > model::maxCustomPapers) throw Error(tx("Not a list of paper sizes."));
    for (const json& e : value)
      if (!e.is_string()) throw Error(tx("Not a list of paper sizes."));
  }
  json s = settings.is_object() ? settings : json::object();
  if (key == "z" || key == "f") {
    s[key] = cleanList(value, catalogueIds(key));
  } else if (value.is_null()) {
    s.erase(key);  // null means "not set"
  } else {
    s[key] = value;
  }
  return s;
}

char newZineOrientation(const json& settings, const model::Fold& fold) {
  auto it = settings.find("o");
  if (it != settings.end() && it->is_string()) {
    if (*it == "p") return 'p';
    if (*it == "l") return 'l';
  }
  return fold.o;
}

std::string newZinePaper(const json& settings, std::string_view langTag) {
  auto it = settings.find("p");
  if (it != settings.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return model::defaultPaper(langTag);
}

}  // namespace qf::editor
