#pragma once
// The .zine project file: an ordinary PDF 1.7 whose pages preview the sheet
// sides (any viewer shows them) and whose private objects, reached from the
// catalogue's page-piece dictionary, carry the manifest and every photo's
// kept bytes exactly as held. The manifest is written right after the
// header so that a list can read it from the first few kilobytes and one
// more range; the photos are raw, unfiltered streams found by offset.
//
// Objects: 1 catalogue, 2 page tree, 3 data dictionary, 4 manifest, 5
// document information, 6 … 5 + P the photos in Pictures order, then for
// each side (zine order) its picture, content and page. File order: 4, 1, 2,
// 3, 5, the photos, the pages; the cross-reference table is in number order.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"
#include "engine/output/pdf_layout.h"
#include "engine/output/pdf_writer.h"

namespace qf::output {

inline constexpr std::string_view zineMediaType = "application/x-quirefold";
// The object number of the first photo's stream.
inline constexpr long long zineFirstPhoto = 6;

// The manifest a .zine carries: the zine's manifest without `source`, each
// Pictures entry naming its bytes by object number (`o`, 6 + its index)
// instead of a file name, and the thumbnail `th`, cover `tc` and summary `info`.
nlohmann::json zineManifest(const model::Zine& zine, long long now, const std::string& th, const std::string& tc);

// "D:" and the UTC time as YYYYMMDDHHMMSS, then "Z".
std::string pdfDate(long long ms);
// A PDF text string in hexadecimal UTF-16BE with its byte-order mark:
// "<FEFF", four lower-case digits per code unit (surrogate pairs beyond
// U+FFFF), ">". Bytes that are not UTF-8 stand as U+FFFD.
std::string pdfTextString(std::string_view utf8);

// Lays out the file. `photos` are the Pictures' kept bytes in order and
// `pages` one preview per side in zine order (pageW/pageH in points); all are
// borrowed. Throws qf::Error for a page no reader could draw.
PdfDocument zineDocument(const nlohmann::json& manifest, std::string_view name, long long now,
                         std::span<const std::span<const std::uint8_t>> photos, std::span<const PageView> pages);

}  // namespace qf::output
