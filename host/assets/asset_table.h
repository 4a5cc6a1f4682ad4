#pragma once
// The generated table of the page's files, sorted by path.
#include <span>

#include "host/assets/assets.h"

namespace qf::host {

std::span<const Asset> assetTable();

}  // namespace qf::host
