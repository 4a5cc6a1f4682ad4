#pragma once
// FONTS: the type faces that come with the program, in menu order.
#include <string>
#include <string_view>
#include <vector>

namespace qf::model {

struct FontFace {
  std::string family;  // the key used in texts, spine text and the settings list f
  std::string kind;    // kind of type face shown in the label, English; empty for none
  std::string file;    // the shipped font file, relative to the page: fonts/<slug>.woff2;
                       // empty for the user's own faces, whose bytes the page keeps
  bool yours = false;  // added by the user this run
};

const std::vector<FontFace>& fonts();

// Appends one of the user's own type faces to the catalogue for this run, labelled
// with "(yours)"; false when the family is already there.
bool addUserFont(const std::string& family);
const FontFace* findFont(std::string_view family);

// The menu label: the family, and its translated kind in parentheses.
std::string fontLabel(const FontFace& face);

// "fonts/<family in lower case, blanks as '-'>.woff2"
std::string fontFile(std::string_view family);

}  // namespace qf::model
