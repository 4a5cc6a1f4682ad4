#pragma once
// A name no other zine has: the wanted one, else "… copy", "… copy 2", …
#include <string>
#include <vector>

namespace qf::store {

// `taken`: the names of the other zines (live store zines and open zines),
// compared trimmed and without regard to case. An empty wanted name stands
// for the default name "Untitled zine".
std::string freeName(const std::string& wanted, const std::vector<std::string>& taken);

}  // namespace qf::store
