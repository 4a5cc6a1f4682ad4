/*
 * Picks the live entries, orders them by the time last saved or worked on, keeps four and builds a
 * card for each. The first card gets more: a label, a button and, when the remembered spread still
 * fits its zine, a page to resume at.
 */
#include "engine/library/shelf.h"

#include <algorithm>

#include "engine/i18n/tx.h"
#include "engine/library/ago.h"
#include "engine/library/card_lines.h"

namespace qf::library {

namespace {

constexpr size_t shelfSize = 4;

ShelfPicture cardPicture(const LibraryEntry& e) {
  return e.cover ? ShelfPicture::cover : e.thumb ? ShelfPicture::thumb : ShelfPicture::letter;
}

}  // namespace

std::vector<ShelfCard> shelfCards(const std::vector<LibraryEntry>& entries, const std::optional<RememberedSpread>& spread,
                                  long long now, int tzMinutes) {
  // The spread's time can only move its own zine forward, through max.
  const auto timeOf = [&](const LibraryEntry& e) {
    return spread && spread->key == e.zid ? std::max(e.m, spread->time) : e.m;
  };
  std::vector<size_t> order;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].trashed) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return timeOf(entries[a]) > timeOf(entries[b]); });
  if (order.size() > shelfSize) order.resize(shelfSize);

  std::vector<ShelfCard> cards;
  for (size_t i : order) {
    const LibraryEntry& e = entries[i];
    ShelfCard card;
    card.entry = i;
    card.picture = cardPicture(e);
    // Uses the save time even when the spread's time decided the order: a zine saved 30 minutes
    // ago and viewed 5 minutes ago ranks by 5 but reads 30.
    card.when = ago(e.m, now, tzMinutes);
    if (cards.empty()) {
      // With the page count unknown, any n from 1 up is accepted; with 8 pages, 12 is not.
      card.resume = spread && spread->key == e.zid && spread->images && spread->n >= 1 &&
                    (!e.pages || spread->n <= *e.pages);
      if (card.resume) {
        card.picture = ShelfPicture::spread;
        card.page = spread->n;
        card.label = tx("Last open");
        card.button = tx("Resume p. {0} →", {std::to_string(spread->n)});
      } else {
        card.label = tx("Recent");
        card.button = tx("Open");
      }
      card.when = cardWhen(e, now, tzMinutes);
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

}  // namespace qf::library
