/*
 * Words the question and its buttons through tx, giving both times in the same tzMinutes offset.
 */
#include "engine/library/import_question.h"

#include "engine/i18n/tx.h"
#include "engine/library/date_words.h"

namespace qf::library {

SameZineQuestion sameZineQuestion(const std::string& name, std::optional<long long> fileTime,
                                  std::optional<long long> zineTime, int tzMinutes) {
  // The strings fill the members in declaration order, so a swapped pair would still compile and
  // mislabel a button.
  return {tx("“{0}” in your library is the same as this file", {name}),
          tx("The file was changed on {0}, the zine in Quirefold on {1}.",
             {dayMonthTime(fileTime, tzMinutes), dayMonthTime(zineTime, tzMinutes)}),
          tx("Cancel"), tx("Import a copy"), tx("Open “{0}”", {name})};
}

}  // namespace qf::library
