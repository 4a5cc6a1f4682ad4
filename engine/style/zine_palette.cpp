/*
 * Chooses which photos feed the zine's palette and turns their measured looks into a short list of
 * colour texts. palettePhotos yields ids; zinePalette takes the features measured for such photos,
 * adds a partner to each group colour, then a near-black and a paper tone, and removes repeats.
 */
#include "engine/style/zine_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/pictures/pictures_list.h"
#include "engine/style/look_batch.h"

namespace qf::style {
namespace {

constexpr size_t kUnplacedPhotos = 24;
constexpr size_t kMostPhotos = 40;
constexpr size_t kMostColours = 14;
constexpr double kLightLuma = 150;

using Rgb = std::array<double, 3>;

double luma(const Rgb& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

// Channels that sscanf cannot read stay 0.
Rgb parse(const std::string& hex) {
  unsigned r = 0, g = 0, b = 0;
  std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
  return {double(r), double(g), double(b)};
}

std::string text(const Rgb& c) {
  // Room for '#', six digits and the terminating NUL; the clamp keeps each channel to two digits.
  char out[8];
  auto level = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  std::snprintf(out, sizeof out, "#%02x%02x%02x", level(c[0]), level(c[1]), level(c[2]));
  return out;
}

}  // namespace

std::vector<std::string> palettePhotos(const model::Zine& zine) {
  std::set<std::string> placed;
  for (const pictures::ListedPhoto& p : pictures::picturesList(zine))
    if (p.used) placed.insert(p.id);
  std::vector<std::string> ids;
  // Walking the bank gives its order whatever the frames' order. The limit of 24 applies only when
  // nothing is placed.
  for (const model::Photo& p : zine.bank)
    if (placed.empty() ? ids.size() < kUnplacedPhotos : placed.contains(p.id)) ids.push_back(p.id);
  if (ids.size() > kMostPhotos) ids.resize(kMostPhotos);
  return ids;
}

std::vector<std::string> zinePalette(const std::vector<const LookFeatures*>& measured) {
  if (measured.empty()) return {};
  std::vector<Rgb> colours;
  for (const Swatch& s : groupPalette(measured)) colours.push_back(parse(s.colour));
  std::vector<Rgb> out;
  for (const Rgb& c : colours) {
    out.push_back(c);
    Rgb partner = c;
    // The test uses c, not the partner being changed, so all three channels go the same way.
    for (double& v : partner) v = luma(c) > kLightLuma ? v * 0.45 : v + (255 - v) * 0.6;
    out.push_back(partner);
  }
  if (colours.empty()) {
    out.push_back({30, 26, 22});
  } else {
    Rgb darkest = *std::min_element(colours.begin(), colours.end(), [](const Rgb& a, const Rgb& b) { return luma(a) < luma(b); });
    for (double& v : darkest) v *= 0.25;
    out.push_back(darkest);
  }
  out.push_back({250, 246, 238});
  std::vector<std::string> texts;
  for (const Rgb& c : out) {
    std::string t = text(c);
    // Compared as text, so colours that differ only before rounding count as one; the first
    // occurrence keeps its place.
    if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
  }
  // Six group colours fill the limit exactly: 6 × 2 + 2 = 14.
  if (texts.size() > kMostColours) texts.resize(kMostColours);
  return texts;
}

}  // namespace qf::style
