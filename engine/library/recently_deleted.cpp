/*
 * Stamps or clears the deletion time on a copy of the card, which the caller has to take from the
 * return value.
 */
#include "engine/library/recently_deleted.h"

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::library {

using nlohmann::json;

namespace {

void checkCard(const json& card) {
  if (!card.is_object()) throw Error(tx("the zine's card is damaged"));
}

}  // namespace

json trashedCard(json card, long long now) {
  checkCard(card);
  // A null time counts as none and is replaced.
  if (auto it = card.find("deleted"); it == card.end() || it->is_null()) card["deleted"] = now;
  return card;
}

json restoredCard(json card, long long now) {
  checkCard(card);
  card.erase("deleted");
  card["m"] = now;
  return card;
}

}  // namespace qf::library
