#pragma once
// The texture of film looks, worked on a filtered copy's pixels: before the
// colour table the light that spills (vignette, halation round bright
// lights, bloom of the highlights), after it grain grown from the picture,
// strongest in the mid-tones and sized to the photo like an enlarged
// negative. Deterministic: the same pixels, look and photo give the same
// result natively and in WebAssembly.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/looks/pixel_table.h"
#include "engine/model/zine.h"

namespace qf::looks {

struct Texture {
  double gr = 0, gs = 1, gc = 0, ha = 0, bl = 0, vg = 0;
};

// The texture of a stack's film entries with strength above 0, or none
// when it has none or they all come to nothing.
std::optional<Texture> stackTexture(const model::Look& stack);

// The grain's seed for a photo: its grain differs from other photos' and is
// the same on every drawing of it.
std::uint32_t grainSeed(const std::string& photoId);

// Phase 0, light: vignette, halation and bloom in linear light.
void filmLight(std::uint8_t* rgba, int w, int h, const Texture& t);
// Phase 1, grain.
void filmGrain(std::uint8_t* rgba, int w, int h, const Texture& t, std::uint32_t seed);

// A whole filtered copy: light, the stack's table, grain (without a texture
// only the table).
void filterPixels(std::uint8_t* rgba, int w, int h, const PixelTable& table, const std::optional<Texture>& t,
                  std::uint32_t seed);

}  // namespace qf::looks
