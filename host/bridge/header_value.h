#pragma once
// A command's x-… header as text: a value holding anything outside printable
// ASCII counts as absent, otherwise it is percent-decoded. Numbers are
// decimal floats in the C locale.
#include <optional>
#include <string>

#include "host/bridge/command.h"

namespace qf::host {

std::optional<std::string> headerText(const Request& r, const std::string& name);

// The header as a finite number; nullopt when absent or not a number.
std::optional<double> headerNumber(const Request& r, const std::string& name);

}  // namespace qf::host
