#pragma once
// The preview pages of a .zine, kept between writings of the same open zine:
// each side's last signature with its page picture, the first side's
// thumbnail, and the cover. Writing again after a small change redraws only
// the sides whose signature changed. The engine draws no JPEGs itself: the
// plan names the sides the caller must draw and encode, the caller hands
// them back, and the rest come from here.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"
#include "engine/output/pdf_writer.h"

namespace qf::output {

// Preview pages are drawn at this resolution, in quick preview mode,
// without fitting to the printer.
inline constexpr double zinePreviewDpi = 144;
// Longest side of the thumbnail `th`, and of the cover `tc`, in pixels.
inline constexpr int zineThumbSide = 520;
inline constexpr int zineCoverSide = 720;

// The JSON text a side's preview depends on: the sheet's own fields but its
// sides, the fold's cells and cuts for this side, the side's content, the
// look in force for the sheet and the four guide settings; "_" keys left out.
std::string sideSignature(const model::Zine& zine, int sheet, int side, const nlohmann::json& settings);

// The key a side is cached under: sheet index, a vertical bar, side index.
std::string sideKey(int sheet, int side);

// The panel the cover shows: the first sheet's page with the lowest reading
// rank (the first found on a tie).
struct CoverPanel {
  int side = 0, panel = 0;
};
CoverPanel coverPanel(const model::Zine& zine);

struct SidePlan {
  int sheet = 0, side = 0;
  std::string key, sig;
  int w = 0, h = 0;             // pixels at zinePreviewDpi
  double pageW = 0, pageH = 0;  // points
  bool draw = false;            // no current preview: the caller draws it
};

struct PreviewPlan {
  std::vector<SidePlan> sides;      // every side, zine order
  bool thumbnail = false;           // `th` must be made from the first side's drawing
  std::optional<CoverPanel> cover;  // set when the cover must be drawn again
  std::string coverSig;
  int toDraw() const;
};

// What the caller drew for a plan, each with the signature it was drawn
// for: a page drawn for an older state of the zine is not taken.
struct DrawnPreviews {
  struct Side {
    std::string sig;
    PageImage page;
  };
  std::map<std::string, Side> sides;  // by side key
  struct Picture {
    std::string sig;  // the first side's signature (thumbnail) or the cover's
    std::string url;  // a JPEG data URL; empty when it could not be made
  };
  std::optional<Picture> thumbnail, cover;
};

class ZinePreviews {
 public:
  // Which sides need drawing. The first side is drawn whenever the
  // thumbnail, which is made from its drawing, is not current.
  PreviewPlan plan(const model::Zine& zine, const nlohmann::json& settings) const;

  // Takes what was drawn for the zine as `plan` describes it now, and drops
  // the entries of sides that no longer exist.
  void keep(const PreviewPlan& plan, DrawnPreviews drawn);
  // True when every side of the plan, the thumbnail and the cover are current.
  bool complete(const PreviewPlan& plan) const;

  // The pages for every side of the plan in zine order, borrowed from here;
  // throws qf::Error when the previews are not complete.
  std::vector<PageView> pages(const PreviewPlan& plan) const;
  const std::string& thumbnail() const { return thumbnail_; }
  const std::string& cover() const { return cover_; }

 private:
  struct Entry {
    std::string sig;
    PageImage page;
  };
  std::map<std::string, Entry> sides_;
  std::string thumbnail_, thumbnailSig_;
  std::string cover_;
  std::optional<std::string> coverSig_;
};

}  // namespace qf::output
