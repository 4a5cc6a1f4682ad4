// The export PDF writer over any page list and pictures: the input is the
// page list's JSON, a NUL byte, then the pictures joined. It answers a file
// or qf::Error, and a file's cross-reference table points at each object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "engine/output/pdf_writer.h"

namespace {

void checkCrossReferences(std::string_view file) {
  const std::size_t mark = file.rfind("startxref\n");
  if (mark == std::string_view::npos) std::abort();
  const std::size_t xref = std::stoul(std::string(file.substr(mark + 10)));
  if (file.substr(xref, 7) != "xref\n0 ") std::abort();
  const std::size_t countAt = xref + 7;
  const std::size_t count = std::stoul(std::string(file.substr(countAt)));
  std::size_t entry = file.find('\n', countAt) + 1 + 20;  // past the free entry
  for (std::size_t object = 1; object < count; ++object, entry += 20) {
    const std::size_t offset = std::stoul(std::string(file.substr(entry, 10)));
    if (file.substr(offset, std::to_string(object).size() + 6) != std::to_string(object) + " 0 obj") std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos) return 0;
  std::vector<std::uint8_t> file;
  try {
    file = qf::output::pdfFromJoined(std::string(input.substr(0, split)), std::span(data + split + 1, size - split - 1));
  } catch (const qf::Error&) {
    return 0;
  }
  checkCrossReferences(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  return 0;
}
