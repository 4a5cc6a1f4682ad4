#pragma once
// The pixel limit the decoder targets decode under: far below the setting's
// default, so that an input decodes in a few megabytes and runs stay quick,
// and any allocation past the targets' malloc limit shows a decoder that
// did not keep to it.
namespace qf::fuzz {

constexpr double maxMegapixels = 4;

}  // namespace qf::fuzz
