/*
 * Passes the name and a translated fallback to output::exportStem, then appends ".zine".
 */
#include "engine/library/zine_file_name.h"

#include "engine/i18n/tx.h"
#include "engine/output/export_name.h"

namespace qf::library {

std::string zineFileName(std::string_view name) { return output::exportStem(name, tx("Untitled zine")) + ".zine"; }

}  // namespace qf::library
