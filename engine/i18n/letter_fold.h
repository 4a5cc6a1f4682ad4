#pragma once
// Letters as people compare them: lower case by the rules of the Latin, Greek
// and Cyrillic alphabets (the interface's languages and the names people give
// their zines), and the plain letter under an accent for ordering. Anything
// else, and bytes that are not UTF-8, pass through unchanged.
#include <string>
#include <string_view>

namespace qf {

// "Été À Ølen" → "été à ølen".
std::string lowerCase(std::string_view utf8);

// Lower case with accents dropped and ligatures spelt out ("Œuvre Été" →
// "oeuvre ete", "Straße" → "strasse"): the key that puts names in the order
// a reader expects, wherever the accents fall.
std::string baseLetters(std::string_view utf8);

}  // namespace qf
