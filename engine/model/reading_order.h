#pragma once
// The pages a reader sees, in the order they read once folded, and the moving
// of a page's content as one piece (frame tree, markup and texts) so that it
// reads upright wherever it lands.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/zine.h"

namespace qf::model {

// One page of the reading order (computed, never stored).
struct Page {
  int z = 0;       // sheet index in the zine
  int si = 0;      // side index
  int i = 0;       // panel index
  std::string l;   // the cell's label
  double r = 0;    // rank of the label
  int n = 0;       // 1-based position in the whole zine
  bool operator==(const Page&) const = default;
};

// Decimal labels rank as their number; named labels by their place in a
// book (covers first, Back last); anything else 5000.
double pgRank(std::string_view label);
// The rank of a label on a sheet of that variant: its own rank where it has
// one, else pgRank.
double variantRank(const Variant& v, std::string_view label);

// The pages of one sheet in reading order (numbered from 1).
std::vector<Page> sheetPages(const Sheet& sheet, int z = 0);
// Every page of the zine: the first sheet's pages, then the second's, …
std::vector<Page> zinePages(const Zine& zine);

// The page's turn as the catalogue prints it.
int pageTurn(const Zine& zine, const Page& p);

// Indices, in the side's list, of the texts whose centre lies on the page.
std::vector<int> pageTexts(const Zine& zine, const Page& p);

// A page's content lifted off its side: texts carry their centre in
// upright-page fractions and their angle relative to the page.
struct PageContent {
  Frame frame;
  std::optional<Ink> ink;
  std::vector<Text> texts;
  std::vector<int> textIndex;  // where each text sat in its side's list
};

PageContent takePage(const Zine& zine, const Page& p);
// Puts content on a page. With keepTexts the texts are written back at the
// indices they were taken from (the page is on the same side), otherwise
// appended to the page's side.
void putPage(Zine& zine, const Page& p, const PageContent& content, bool keepTexts);
// Swaps the whole contents of two pages.
void swapPages(Zine& zine, const Page& a, const Page& b);

// True when the page holds a photo in any part, a text or markup.
bool pageUsed(const Zine& zine, const Page& p);

}  // namespace qf::model
