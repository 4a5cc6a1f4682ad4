#pragma once
// The name a photo's bytes are kept under in its zine's `p/` folder: the
// photo's id made safe for any file system, and an extension from its type.
// Names derive from ids, so two zines never share a file and one photo is
// never written twice into one zine.
#include <string>
#include <string_view>

namespace qf::store {

// Every character other than a letter, digit, "_", "." or "-" becomes "_";
// then the extension of the MIME type (none for a type not in the table).
std::string photoFileName(std::string_view id, std::string_view type);

}  // namespace qf::store
