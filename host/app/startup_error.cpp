/*
 * Puts the translated message and the caller's reason into one string first, so that it reaches
 * stderr in one write.
 */
#include "host/app/startup_error.h"

#include <cstdio>
#include <string>

#include "engine/i18n/tx.h"

namespace qf::host {

void reportStartupError(std::string_view reason) {
  const std::string line = tx("error while building Quirefold") + ": " + std::string(reason) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace qf::host
