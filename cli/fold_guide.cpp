/*
 * Turns the command line into one "foldGuide" query to the engine and prints the reply as numbered
 * captions followed by the folded leaves, or as JSON. Control falls through a chain of checks, and
 * each failure writes one line to err and returns at once, so out stays empty unless a guide was
 * found. The fold and variant are checked against the model before an Engine is built.
 */
#include "cli/fold_guide.h"

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"

namespace qf::cli {

using nlohmann::json;

namespace {

std::string faces(const json& list) {
  std::string s;
  for (const json& f : list) {
    if (!s.empty()) s += ", ";
    // A face with an empty label is still listed, as the translated word for blank, so the count
    // of faces stays right.
    s += f["label"].get<std::string>().empty() ? tx("blank") : f["label"].get<std::string>();
    s += " (" + std::to_string(f["turn"].get<int>()) + ")";
  }
  return s;
}

}  // namespace

int runFoldGuide(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string fold, variant = "0";
  bool asJson = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") {
      asJson = true;
    } else if (args[i] == "--variant" && i + 1 < args.size()) {
      // The ++i consumes the value. A trailing --variant with nothing after it does not get here
      // and is reported as an unknown option.
      variant = args[++i];
    } else if (fold.empty() && !args[i].empty() && args[i][0] != '-') {
      fold = args[i];
    } else {
      err << "quirefold fold-guide: unknown option " << args[i] << " (FOLD [--variant N] [--json])\n";
      return 2;
    }
  }
  if (fold.empty()) {
    err << "quirefold fold-guide: which fold? (see quirefold folds)\n";
    return 2;
  }
  // At most three digits, so std::stoi below can neither throw nor overflow; a minus sign is
  // refused here too.
  if (variant.empty() || variant.size() > 3 || variant.find_first_not_of("0123456789") != std::string::npos) {
    err << "quirefold fold-guide: --variant must be a whole number\n";
    return 2;
  }
  const model::Fold* f = model::findFold(fold);
  const int vi = std::stoi(variant);
  // Variants count from 0: a fold with two of them takes 0 and 1, and 2 is refused.
  if (!f || vi >= static_cast<int>(f->v.size())) {
    err << "quirefold fold-guide: " << (f ? "no variant " + variant + " of " + fold : "unknown fold " + fold)
        << " (see quirefold folds)\n";
    return 2;
  }
  Engine engine;
  // The replace handler makes dump substitute invalid UTF-8 instead of throwing.
  json guide = json::parse(engine.view("foldGuide", json{{"fold", fold}, {"vi", vi}}.dump(
                                                         -1, ' ', false, json::error_handler_t::replace)));
  if (guide.is_null()) {
    err << "quirefold fold-guide: " << tx("No animation for this fold yet.") << "\n";
    return 1;
  }
  if (asJson) {
    out << json{{"steps", guide["steps"]}, {"leaves", guide["leaves"]}, {"binding", guide["binding"]}}.dump(2)
        << "\n";
    return 0;
  }
  const json& steps = guide["steps"];
  for (size_t k = 0; k < steps.size(); ++k)
    out << (k + 1) << "/" << steps.size() << " " << steps[k]["caption"].get<std::string>() << "\n";
  out << tx("Folded") << ":\n";
  const json& leaves = guide["leaves"];
  for (size_t k = 0; k < leaves.size(); ++k)
    out << "  " << (k + 1) << ". " << faces(leaves[k]["up"]) << " / " << faces(leaves[k]["down"]) << "\n";
  return 0;
}

}  // namespace qf::cli
