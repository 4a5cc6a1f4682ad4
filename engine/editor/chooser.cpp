/*
 * Keeps the choices for a new zine consistent with the fold catalogue and the settings. The chosen
 * fold is stored by id and looked up on each use, and settle replaces it when it is no longer
 * switched on. Both start and chooseFold finish through settle, which has to be called again
 * whenever the list of folds in the settings changes.
 */
#include "engine/editor/chooser.h"

#include <algorithm>
#include <utility>

#include "engine/editor/lists.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::editor {

void Chooser::start(const nlohmann::json& settings, std::string_view langTag) {
  // Clearing the fold first makes settle pick afresh instead of keeping an earlier choice.
  fold_.clear();
  vi_ = 0;
  paper_ = newZinePaper(settings, langTag);
  orientation_ = 'l';
  name_.clear();
  settle(settings);
}

void Chooser::settle(const nlohmann::json& settings) {
  auto list = settings.is_object() && settings.contains("z") ? settings.at("z") : nlohmann::json::array();
  std::vector<std::string> on = switchedOn(list);
  // Leaves the variant and orientation alone as long as the fold is still valid.
  if (std::find(on.begin(), on.end(), fold_) != on.end() && model::findFold(fold_)) return;
  for (const std::string& id : on) {
    if (const model::Fold* f = model::findFold(id)) {
      fold_ = f->id;
      vi_ = 0;
      orientation_ = newZineOrientation(settings, *f);
      return;
    }
  }
  fold_.clear();
  vi_ = 0;
}

void Chooser::chooseFold(std::string_view id, const nlohmann::json& settings) {
  const model::Fold* f = model::findFold(id);
  if (!f) throw Error(tx("Unknown fold: {0}", {id}));
  fold_ = f->id;
  vi_ = 0;
  orientation_ = newZineOrientation(settings, *f);
  // A fold that exists but is switched off gets past the lookup above; this call then replaces it.
  settle(settings);
}

void Chooser::chooseVariant(int vi) {
  const model::Fold* f = fold();
  if (!f || vi < 0 || vi >= static_cast<int>(f->v.size())) throw Error(tx("No such variant."));
  vi_ = vi;
}

void Chooser::choosePaper(std::string paper) {
  if (paper.empty()) throw Error(tx("A paper size needs a name."));
  paper_ = std::move(paper);
}

void Chooser::chooseOrientation(char o) {
  if (o != 'p' && o != 'l') throw Error(tx("Orientation must be p or l."));
  orientation_ = o;
}

void Chooser::setName(std::string name) { name_ = std::move(name); }

const model::Fold* Chooser::fold() const { return fold_.empty() ? nullptr : model::findFold(fold_); }

const model::Variant* Chooser::variant() const {
  const model::Fold* f = fold();
  if (!f || vi_ < 0 || vi_ >= static_cast<int>(f->v.size())) return nullptr;
  return &f->v[static_cast<size_t>(vi_)];
}

}  // namespace qf::editor
