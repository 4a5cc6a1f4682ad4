// The .zine reader over any file: the quick read (the manifest only, by
// ranges) and the whole read (every photo) answer contents or qf::Error, and
// a manifest read out of a file opens as a zine or says why not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/error.h"
#include "engine/model/manifest.h"
#include "engine/model/uid.h"
#include "engine/output/range_source.h"
#include "engine/output/zine_read.h"

namespace model = qf::model;
namespace output = qf::output;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const output::RangeSource file = output::memorySource(std::span(data, size));
  for (const bool full : {false, true}) {
    output::ZineContents contents;
    try {
      contents = output::zineRead(file, full);
    } catch (const qf::Error&) {
      continue;
    }
    model::Random rnd("k3j4h5g6f7d8s9a0q1w2e3r4");
    model::ReadOptions options;
    options.rnd = &rnd;
    options.font = "Fraunces";
    try {
      model::readManifest(contents.manifest, options);
    } catch (const qf::Error&) {
    }
  }
  return 0;
}
