#pragma once
// The question asked when an opened .zine file is the one a kept zine was
// exported to, and neither has changed since.
#include <optional>
#include <string>

namespace qf::library {

struct SameZineQuestion {
  std::string title, message;
  std::string cancel, copy, open;  // the buttons: Cancel (dangerous), Import a copy, Open (primary)
};

// `fileTime`: when the file's zine was saved (else the file's modification
// time); `zineTime`: the kept zine's last save. Missing times read "?".
SameZineQuestion sameZineQuestion(const std::string& name, std::optional<long long> fileTime,
                                  std::optional<long long> zineTime, int tzMinutes);

}  // namespace qf::library
