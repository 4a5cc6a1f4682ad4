#pragma once
// One printed side of a sheet onto any painter: paper, photos in their frames,
// empty placeholders, the spine strip, guides, texts, markup and, while
// editing, the selection, drop highlights, split lines, snap lines and
// handles. The editor, page views, thumbnails, export pages and the
// command-line tool all draw through here.
//
// Sizes are surface pixels; u = W / pw is pixels per millimetre.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/painter.h"
#include "engine/model/geometry.h"
#include "engine/model/zine.h"

namespace qf::draw {

// What pictures the caller has for one photo. The full size is the photo's
// natural size and sets its scale; the smaller pictures are used in its place
// when the options allow.
struct PictureSize {
  double w = 0, h = 0;
};
struct PhotoPixels {
  PictureSize full;
  std::optional<PictureSize> preview;
  std::optional<PictureSize> thumbnail;
  bool previewPending = false;  // the preview is being made
};
// By photo id. A photo of Pictures without an entry cannot be drawn and
// draws as a missing one.
using ImageTable = std::map<std::string, PhotoPixels>;

struct DrawOptions {
  int onlyPanel = -1;              // draw only this panel and its texts and markup
  bool pageMode = false;           // one page: no guides, outlines twice as thick
  bool previews = false;           // previews may stand in for full-size photos
  bool fast = false;               // always the preview when there is one
  bool screen = false;             // the thumbnail while the preview is pending
  bool emptyPlaceholders = false;  // empty frames as in the editor even when not editing
  bool noMarkup = false;
  // The key of the filtered copy of a photo under a look, or empty when that
  // look leaves the picture as it is. Without it photos draw unfiltered.
  std::function<std::string(const model::Look& look, const std::string& photoId)> lookKey;
  // The look's paper effects (grain, vignette) over a part's rectangle, in
  // side pixels.
  std::function<void(Painter&, const model::Look& look, const model::Rect& part)> paperEffects;
};

// One part of one panel's frame.
struct PartRef {
  int panel = -1;
  std::string path;
  bool set() const { return panel >= 0; }
  bool operator==(const PartRef&) const = default;
};

// The editor's state that shows while editing. Empty by default: nothing
// selected, nothing dragged.
struct DrawState {
  PartRef selPart;          // a selected frame part
  int selText = -1;         // or a selected text (index in the side's list)
  PartRef drop;             // the drop highlight
  char dropEdge = 0;        // the edge of a split drop ('l', 'r', 't', 'b')
  int splitPanel = -1;      // the panel a split preview stands in for
  model::Frame splitFrame;  // that preview's frame
  PartRef carried;          // the place of a photo being carried out
  PartRef divLine;          // a split node's line being dragged or hovered
  bool divDragging = false;
  bool divSnapped = false;  // the dragged line sits on a snap value
  bool photoDragged = false;
  bool snapV = false, snapH = false;  // snap lines through the selection
  bool active = false;      // a crop changed in the last moments
  bool dragging = false;    // something is being dragged
  double k = 1;             // surface pixels per screen point
};

struct BoxSize {
  double w = 0, h = 0;
};

// What a drawing found out that the editor keeps for hit tests.
struct SideDrawn {
  std::vector<BoxSize> textBoxes;  // by text index; 0 × 0 for texts not drawn
};

// The text's measured box at u pixels per millimetre.
BoxSize textBoxSize(Painter& p, const model::Text& text, double u);

// One text on a side drawn W × H. `blur` false draws its shadow sharp.
void drawText(Painter& p, const model::Text& text, double u, double W, double H, bool blur);

// The spine strip of a side, when it has one.
void drawSpine(Painter& p, const model::Sheet& sheet, int side, double W, double H, bool blur);

// The whole side. Linked photo halves must already be in line.
SideDrawn drawSide(Painter& p, const model::Zine& zine, int sheet, int side, double W, double H, bool editing,
                   const DrawOptions& options, const DrawState& state, const ImageTable& images);

// One upright page px pixels on its long side.
struct PageSurface {
  int w = 0, h = 0;
  double k = 0;  // pixels per millimetre
};
PageSurface pageSize(const model::Sheet& sheet, int side, int panel, double px);
// Draws the page of `panel` upright on a surface of pageSize(). `live`: the
// side being edited shown in the page views, which keeps the selection,
// drop highlight and snap lines; otherwise they are off.
SideDrawn pageCanvas(Painter& p, const model::Zine& zine, int sheet, int side, int panel, double px, bool editing,
                     bool live, const DrawOptions& options, const DrawState& state, const ImageTable& images);

// A whole side for output at `dpi`.
struct SideSurface {
  int w = 0, h = 0;
};
SideSurface renderSize(const model::Sheet& sheet, double dpi);
// Not editing; previews 0: full-size photos only, 1: screen, 2: fast (preview
// pages and thumbnails). Fitting into the printer's trim box is the export's.
SideDrawn renderPage(Painter& p, const model::Zine& zine, int sheet, int side, double dpi, int previews,
                     bool emptyPlaceholders, const ImageTable& images, const DrawOptions& base = {});

// The Sheet view's surface for one sheet: shown size in screen points and
// pixel size.
struct SurfaceFit {
  double shownW = 0, shownH = 0;
  int pxW = 0, pxH = 0;
  double density = 1;
};
SurfaceFit fit(const model::Sheet& sheet, double areaW, double areaH, double zoom, double pixelRatio, bool current);

}  // namespace qf::draw
