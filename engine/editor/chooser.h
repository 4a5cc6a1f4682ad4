#pragma once
// The new-zine chooser's choices, kept while the program runs.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/model/folds.h"

namespace qf::editor {

class Chooser {
 public:
  // Starts on the settings' paper (or the language's default paper) and no fold.
  void start(const nlohmann::json& settings, std::string_view langTag);

  // The chosen fold must be switched on: otherwise the first switched-on one
  // is chosen, variant 0, in its orientation for a new zine. With none
  // switched on, nothing is chosen.
  void settle(const nlohmann::json& settings);

  // Choosing a fold starts again at its first variant and its orientation for
  // a new zine; the other choices keep the rest. Each throws qf::Error and
  // changes nothing when the choice does not exist.
  void chooseFold(std::string_view id, const nlohmann::json& settings);
  void chooseVariant(int vi);
  void choosePaper(std::string paper);
  void chooseOrientation(char o);
  void setName(std::string name);

  const model::Fold* fold() const;           // nullptr when no fold is switched on
  const model::Variant* variant() const;     // of the chosen fold
  int variantIndex() const { return vi_; }
  const std::string& paper() const { return paper_; }
  char orientation() const { return orientation_; }
  const std::string& name() const { return name_; }

 private:
  std::string fold_;
  int vi_ = 0;
  std::string paper_ = "A4";
  char orientation_ = 'l';
  std::string name_;
};

}  // namespace qf::editor
