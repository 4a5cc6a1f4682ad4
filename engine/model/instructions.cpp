/*
 * Builds a variant's folding text from its translated parts, or from the whole text when it has
 * none.
 */
#include "engine/model/instructions.h"

#include "engine/i18n/tx.h"

namespace qf::model {

std::string instructions(const Variant& v, char orientation) {
  std::string text;
  if (v.stParts.empty()) {
    text = tx(v.st);
  } else {
    for (const std::string& part : v.stParts) text += tx(part);
  }
  if (orientation != 'p') return text;
  const std::string shortEdge = tx("flip on the SHORT edge");
  const std::string longEdge = tx("flip on the LONG edge");
  // Works on translated text, so a translation must contain the translated phrase word for word.
  // Searching resumes after the replacement, so it is never matched again.
  for (size_t at = text.find(shortEdge); at != std::string::npos; at = text.find(shortEdge, at + longEdge.size()))
    text.replace(at, shortEdge.size(), longEdge);
  return text;
}

}  // namespace qf::model
