// The manifest reader over any text: it answers a zine or qf::Error, and
// what it read writes out, reads back and writes out again to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/model/manifest.h"
#include "engine/model/uid.h"

using nlohmann::json;
namespace model = qf::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  model::Random rnd("k3j4h5g6f7d8s9a0q1w2e3r4");
  model::ReadOptions options;
  options.rnd = &rnd;
  options.font = "Fraunces";
  model::Zine zine;
  try {
    zine = model::readManifestText(std::string_view(reinterpret_cast<const char*>(data), size), options);
  } catch (const qf::Error&) {
    return 0;
  }
  const json written = model::manifestJson(zine, 1700000000000);
  // What the program wrote itself must always read back, and unchanged.
  const json again = model::manifestJson(model::readManifestText(written.dump(), options), 1700000000000);
  if (again != written) std::abort();
  return 0;
}
