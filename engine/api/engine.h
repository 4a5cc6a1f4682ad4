#pragma once
// The engine's front door: the page (through embind), the command line and
// the tests all talk to the engine through this class and nothing else.
//
// Every call takes and answers JSON text. A refused action answers
// {"error": reason} and changes nothing; exceptions never leave this class.
// When an action changed the settings object, its answer carries the whole
// new object under "settings" for the shell to store (the engine does no I/O).
// Other answer fields the page acts on: "spanSheets" (sheets whose linked
// photo halves followed a change: redraw them), "toast" (a short message), "ask"
// ({title, message, button}: ask, and on confirmation send the same action
// again with "confirmed": true), "rename" ("zine": open the zine's name for
// editing now), "chooser" (true: show the new-zine chooser).
//
// The engine has no clock and no randomness: the page adds "now" (ms since
// 1970) and "rnd" (random base-36 characters) to every action; actions that
// need them (zine.start, zine.open, sheet.add) are refused without them.
//
// The actions and views are listed with their arguments and answers in
// kActionNames and kViewNames below; pointer and draw requests here.
//
// Pointer (pointer): one event {t: down|move|up|cancel|hover|wheel|pinch|touch|key|keyup|
// frame|carry|settle, sheet, W, H, k, x, y, x2?, y2?, time, button, clicks, shift, alt, ctrl, meta,
// over: sheet|pictures|join|none, dx, dy, scale, phase, key, turned, photo}, positions in
// sheet surface pixels; or, on a page of the page views, {page: {sheet, side, panel, w}, x?,
// y?}, w the page's shown width and x, y from its centre in screen points; answers {state, selection, sheet, redraw?, changed?, panel?, spanSheets?,
// cursor?, menu?: {x, y, items}, toast?, editText?, addText?, scroll?: {x, y}, zoomView?,
// turnView?, drift?, pan?: start|stop, pictures?, active?}. Command keys (with Ctrl or
// Meta) are left to the menus.
//
// Drawing (draw, drawList), each request an object with "what":
//   diagram         {fold, vi?, side?, ratio, width}: one side of a fold diagram, width
//                   points wide and width × ratio high
//   sheet           {sheet, side?, width, editing?, k?, images?}: a side of the current
//                   zine's sheet, width pixels wide and width × ph / pw high; editing, the
//                   editor's marks on the side being edited (k: surface pixels per screen
//                   point, default 1), and its text boxes are kept for hit tests
//   page            {sheet, side?, panel, px, editing?, live?, k?, images?, spread?}: one
//                   upright page, px pixels on its long side; live (with editing): the side
//                   being edited as the page views show it, with the editor's marks; spread
//                   {pages, photo}: as a drop of the photo across those two pages would leave it
//   exportSide      {sheet, side?, dpi?, previews?: 0|1|2, fit?, images?}: a side as it goes
//                   into the export, at dpi (default: the settings') on a surface of
//                   renderSize; fit false: never fitted to the printer (preview pages)
//   testPage        the printer test page at 300 dpi
//   duplexPage      {side}: a side of the duplex test page at 300 dpi
//   markup          {w, h, pts?}: the markup editor's page markup on a w × h surface, with
//                   the samples of a gesture under way drawn as the stroke they make
// Sheet and page take {previews, screen, fast, placeholders, noMarkup} (default true, true,
// false, false, false) to choose which pictures stand in for photos and to leave markup out. images: {id: {full: {w, h},
// preview?: {w, h}, thumbnail?: {w, h}, previewPending?}}, the pictures the caller holds;
// a photo without an entry draws as a missing one. A photo under a stack in force names
// its filtered copy by the stack's key (filters.key); while the Filters window is open
// (filters.working) sheets and pages show its working stack.
//
// Bytes: pdf(pagesJson, jpegs) lays out the export PDF from {"pages": [{w, h, pw, ph, n}]}
// and the pages' JPEGs joined in that order. exifDate(bytes): the camera date (ms, 0 for
// none) in the first 262144 bytes of a file. declaredSize(bytes): [w, h] as a JPEG, PNG,
// WebP, GIF or BMP header declares them, null when the bytes declare none.
//
// The .zine project file: the view zinePlan says which preview pages to draw, each with
// its draw request (an exportSide at 144 dpi in quick preview mode, never fitted to the
// printer; the caller adds its images), to be encoded as JPEG quality 0.85; the thumbnail
// from the first side's drawing scaled to at most px on its longer side, a JPEG data URL of
// quality 0.82; the cover with its draw request (one upright page, px on its long side), a
// JPEG data URL of quality 0.8.
// zineBlob(request, bytes): request {zine?, name?, now, sides: [{key, sig, w, h, n}],
// th?: {sig, url}, tc?: {sig, url}, photos: [{id, n}]}, bytes the sides' JPEGs then the
// photos' kept bytes joined in that order; the file goes into `out` and the answer is
// {type, th, tc, info}, or {redraw: true} with `out` empty when a side changed since its
// plan (ask zinePlan again; what was drawn for the current state is kept). Sides drawn once
// are not asked for again while their signature holds.
// zineRead(file, full): {manifest, photos: [{n}]} with the photos' bytes (full only) joined
// in `out`; a file it cannot read answers {error: "Could not open project: …"}. The file is
// bytes in memory or a source read by ranges (through embind: zineReadRanges(size,
// read(offset, length) → Uint8Array, full)).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qf::draw {
class Painter;
struct TextStyle;
}
namespace qf::output {
struct RangeSource;
}

namespace qf {

// Every action dispatch takes ({"a": name, …}). A test holds this list to
// the registered actions, so the surface grows only on purpose.
inline constexpr std::string_view kActionNames[] = {
    // Settings and the chooser; each answers {settings} when it changed them.
    "settings.load",        // {s: object|null, lang: "en-US"}: read the stored settings once at
                            // start-up: migrate (m2), complete and clean the fold list z and the
                            // type-face list f, drop values that do not fit
    "settings.set",         // {k, v}: one settings key (p, o, …; null: back to the default)
    "list.toggle",          // {list: "z"|"f", id, on: 0|1}
    "list.move",            // {list: "z"|"f", from: index, to: index}
    "fonts.add",            // {families: [name]}: the user's own type faces join the type-face
                            // catalogue for this run and, when new, the end of f switched on;
                            // answers {added: [name]}
    "chooser.fold",         // {id}: variant 0, that fold's orientation for a new zine
    "chooser.variant",      // {vi}
    "chooser.paper",        // {p}: a catalogue key or a written custom size
    "chooser.orientation",  // {o: "p"|"l"}
    "chooser.name",         // {n}
    "paper.custom",         // {w, h, unit: "mm"|"in"}: validate and write a custom size, put
                            // first in cps; answers {paper, settings}
    "tx.use",               // {lang, table: {English: translation}}: the language table for this run

    // Open zines and their sheets.
    "zine.start",      // {fold, vi, paper, o: "p"|"l", name, add}: a new zine (or, with add and a
                       // zine open, a sheet appended to it); clears the chooser's name; answers
                       // {rename: "zine"} for a zine started without a name
    "zine.open",       // {manifest: object|text, photos?: {id: {type, size}}}: a manifest as a
                       // new current zine; with photos, Pictures entries not in it are left out
    "zine.switch",     // {zine}
    "zine.close",      // {zine}
    "zine.move",       // {from, to}
    "zine.rename",     // {name}
    "zine.paper",      // {p}: every sheet's paper; answers {toast}
    "zine.saved",      // {zine, sig}: the store saved that zine with that signature
    "zine.refold",     // {fold?, vi?, o?, rnd}: "Change fold", the pages poured in reading order
                       // into the new fold, one undo step; answers {done, sheet?, redraw?,
                       // pictures?}
    "sheet.add",       // "+ New sheet"; answers {chooser: true} when no zine is open
    "sheet.delete",    // {sheet, confirmed?}: answers {ask} for a changed sheet until confirmed;
                       // the last sheet is never deleted
    "sheet.move",      // {from, to}
    "sheet.rename",    // {sheet, name}
    "sheet.activate",  // {sheet}
    "side.show",       // {sheet, side}: show that side of that sheet (which becomes current)
    "page.land",       // {start: bool}: the start page over the open zines, or the editor

    // Undo and the selection on the current side.
    "checkpoint",    // {label?}: record an undo step when the zine changed since the last one;
                     // answers {step, pictures?} (pictures: rebuild the Pictures list); none
                     // while the markup editor is open
    "undo",          // answers {toast: "Undone: …", sheet, side?, redraw}, or nothing more when
                     // there is no step
    "redo",          // as undo, "Redone: …"
    "frame.select",  // {panel, path?} | {text} | {}: answers {done, selection, redraw}

    // The selected frame part; each answers {done, selection, redraw}, done false
    // (nothing changed) when it does not apply.
    "frame.split",  // {dir: "x"|"y"}
    "frame.join",
    "frame.clear",
    "frame.copy",
    "frame.paste",
    "frame.menu",         // {id}: a right-click menu item
    "frame.crop",         // {op: reset|fill|fit|flip, w?, h?}: w × h, the part's drawn size for fit
    "photo.sizes",        // {sizes: {id: {w, h}}}: natural photo sizes for crops and handles;
                          // answers {redraw} when spreads of older zines were linked with them

    // The side panel's Selection section for a frame part; each answers {done, redraw}
    // and refuses without a selected part.
    "frame.set",           // {field: "z"|"r", value}: a crop slider; answers {active}
    "frame.sides",         // {each: 0|1}: one spacing for all sides, or each its own
    "frame.spacing",       // {value}: mm
    "frame.side",          // {side: 0…3 (top, right, bottom, left), value}: mm
    "frame.corners",       // {value}: mm
    "frame.pageSettings",  // the sheet's spacing and corners apply again
    "frame.copyAll",       // the border to the same panel of every matching sheet; answers {sheets}

    // The texts of the current side.
    "text.set",     // {field, value}: one field of the selected text; answers {done, redraw}
    "text.delete",  // the selected text; answers {done, redraw, selection}
    "text.step",    // {dir: -1|1}: the previous or next switched-on face; answers {font, toast}
    "text.new",     // {ink?, iw?, ih?}: "+ Text" on the selected part's panel, else panel 0,
                    // coloured for its page drawn small (text.inkPage); answers {text, selection}

    // The Page and Spine sections; each answers {redraw}.
    "sheet.pad",      // {value}: the current sheet's spacing, mm
    "sheet.corners",  // {value}: its corners, mm
    "spine.set",      // {field, value}: one spine setting of the current sheet

    // Pictures.
    "pictures.sort",    // {files: [{name, path?, type?, size}], sizes?: {photo id: size of its kept
                        // bytes}}: answers {hidden, already, alreadyMessage, projects, pictures,
                        // pdfs, skipped, skippedMessage, nothingLeft, onlyProjects, runs: [{kind,
                        // files}], next: {step: stop|style|ask|add, message, question, button}},
                        // indices into files
    "pictures.add",     // {records: [{name, type, size, w, h, cd?, ft?, turl?}], zine?: key}: new
                        // Pictures entries (cd: camera date, ft: file time, ms); answers {ids,
                        // previews: [bool]}
    "pictures.remove",  // {ids, confirmed?}: answers {ask} while frames use them, else {done,
                        // removed, toast, selection, redraw}, one undo step
    "pictures.place",   // {id}: the photo into the selected part; answers {done, selection, redraw}

    // The zine store (the page does the file work and keeps the clock).
    "store.capture",  // {zine?, onDisk: [file names in p/]}: one save's capture; gives the zine
                      // its lasting id at its first save; answers {zid, manifest (zine.json),
                      // sig, write: [{id, f, type}] (the photo files not yet on disk), card
                      // (card.json without its pictures), cardKey (the pictures need drawing
                      // again when it differs from the last one's), cardPlan (th {width,
                      // height} of side 0 of sheet 0, tc {side, panel, px, w, h} of its cover
                      // page or null; null without sheets)}; the save is then told with
                      // zine.saved {sig}

    // Looks. A target is {scope: "photo"|"sheet"|"zine", sheet?, side?, panel?, path?}: sheet
    // defaults to the current one; a photo is the selected part unless panel (and path) name one.
    "look.set",         // {target…, fx: stack|null, off?}: the stack in normal form (its entries'
                        // strengths 0 … 1 and parameters checked) becomes the photo's own look
                        // (both halves of a photo across two pages), the sheet's own stack or the
                        // zine's; null removes the photo's or sheet's own (off: the sheet shows no
                        // look at all); answers {redraw}
    "look.strength",    // {target…, index, value}: one entry's strength, 0 … 1
    "look.param",       // {target…, index, k, v}: one parameter of one entry (null: neutral again),
                        // refused out of its range
    "looks.save",       // {n, p, from?: the name of the look it came from, now, rnd}: a new own
                        // filter under a free name; answers {id, n, toast, settings}
    "looks.update",     // {id, n, p}: replaces an own filter; answers {toast, settings}
    "looks.delete",     // {id, confirmed?}: answers {ask} until confirmed, then {done, settings}
    "looks.favourite",  // {id, on: 0|1}: a preset or own filter in or out of the favourites
    // Versions of a zine (the page reads and writes v/ and keeps the editing clock).
    "zine.restore",  // {zine?, manifest, photos?}: a version's store manifest takes the zine's
                     // place (its lasting id, source and tab kept), current, with a fresh undo
                     // history and never saved

    // The Filters section and window.
    "filters.working",  // {working: {scope, stack}|null}: the Filters window's working stack,
                        // which the drawing shows on what it edits (the current sheet, every
                        // sheet without its own setting, or the selected photo) until null
    // The page views.
    "page.swap",  // {pages: [n, m]}: swap two pages by number (from 1), one undo step "swap pages";
                  // answers {toast, redraw}

    // Auto fill.
    "zine.fill",  // {photos: [ids in order], frames: empty|all, newSheets}: new sheets like the
                  // current one, then the slots in reading order get the photos, one undo step
                  // "fill zine"; answers {placed, toast, sheet, redraw, pictures}

    // One image across covers; split is {C, R, id, b, rd, zm, ox, oy, rt} as covers.start gives it.
    "covers.apply",  // {split}: sheets like the current one added until C × R have a front cover,
                     // then each of the first C × R front covers its piece, one undo step "split
                     // across covers"; answers {added, toast, redraw, pictures}
    "covers.clear",  // {confirmed?}: answers {ask} until confirmed, or {toast} with no marked cover;
                     // then empties every marked front cover, one undo step "clear covers"

    // Match one style: a batch measured file by file (measureLook), then its looks.
    "style.begin",  // {count}: a new batch of count files, none measured yet
    "style.looks",  // {strictness, skip, limit (0: none), group?}: {groups: [{name, like,
                    // members, palette: [{colour, weight}]}], group, chosen, similar}, indices
                    // into the batch

    // The markup editor, one at a time; every stroke is set in the zine at once.
    "markup.open",   // {page?}: on page n (from 1), else the selected frame's page or the
                     // first page of the current side; takes a checkpoint first
    "markup.go",     // {by: -1|1}: the previous or next page of the reading order
    "markup.tool",   // {choice: {k}|{c}|{w}|{er}|{ew}}: the tool bar's choice, kept in mkT
    "markup.down",   // a gesture starts
    "markup.up",     // {pts?: [[x, y, pressure, stylus]]}: it ends, with the samples it drew
                     // (page fractions), made a stroke of the tool
    "markup.rub",    // {x, y, w, h}: the whole-line eraser at x, y on a page shown w × h
                     // screen pixels; answers {rubbed}
    "markup.undo",   // the page's own stroke undo and redo
    "markup.redo",
    "markup.close",  // {cancel?}: closes; cancel puts back every side's ink as it was at the
                     // opening, else changes become one undo step "Markup"; answers {redraw,
                     // changed?}
    // Photos across two pages.
    "spread.drop",  // {pages: [{sheet, side, panel} left, right], photo, from?: {sheet, side, panel,
                    // path}}: the photo across both pages (leaving the frame it was carried out of),
                    // one undo step "Across two pages"; answers {done, sheet, selection, redraw}
};

// Every view `view` answers, read-only. Held to the registered views as above.
inline constexpr std::string_view kViewNames[] = {
    "catalogue",  // {folds, papers, fonts}: the read-only catalogues in full
    "settings",   // the settings object as stored; {full: true}: with every default filled in
    "chooser",    // everything the new-zine chooser shows
    "paperMenu",  // {current}: the paper menu's groups and entries, and the custom fields'
                  // starting unit and values
    "lists",      // {list: "z"|"f"}: the rows of Settings › Zine types or Fonts, with their
                  // caption and hint

    "tabs",       // {zines: [{name, key, current, dirty}], startPage, sheets: [{name, current,
                  // untouched}], zine: index|null, sheet: index|null}
    "editor",     // {zine, name, sheets: [{name, fold, foldName, variant, vi, paper, o, pw, ph,
                  // sides, side, spine, heading}], sheet, side}
    "manifest",   // {zine?, now}: the zine's manifest object (default: the current zine)
    "sig",        // {zine?}: {sig, dirty}
    "summary",    // {zine?}: {sheets, pages, folds, paper, pics}

    "drawState",  // {sheet, side, k?}: the editing marks a drawing of that side shows
    "selection",  // {selection, state}: the selection and the sheet tool's active state
    "undo",       // {undo, redo}: the current zine's step counts

    "panel.frame",   // the selected part as the Selection section shows it, or null
    "panel.text",    // the selected text as the Selection section shows it, or null
    "text.inkPage",  // {sheet, side, panel, px, w, h}: the page a new text goes on and the
                     // surface to draw it small on, for text.new's ink; null with no zine
    "panel.page",    // the current sheet's Page and Spine sections
    "fold.dialog",   // {fold?, vi?, o?}: "Change fold": {entries, fold, vi, o, line, canApply}

    "pages",       // {zine?}: [{sheet, side, panel, label, rank, number, turn}], every page of
                   // the zine in reading order (number from 1), turn: degrees its panel prints turned
    "exportPlan",  // {sheets?: [index], destination: "save"|"print"|"share", name?}: the
                   // export's pages {pages: [{sheet, side, pre, w, h, pw, ph, q, busy}], duplex,
                   // stem, file} at the settings' resolution; sheets default to the sheet being
                   // edited
    "testPage",    // the printer test page for the sheet being edited (or the default paper):
                   // {paper, pw, ph, w, h, name, plan}, plan as exportPlan's
    "trimLine",    // the settings' line about the printer trim box, for the test page's paper
    "duplexPage",  // the duplex test page's two sides, as testPage's answer, its plan two-sided
    "exportWindow",  // {sheets: [index]}: {proofs: [{sheet, side, w, h, dpi, caption, turned}],
                     // twoSided, info, fits, printLabel, preflight: {photos: [{sheet, side, page,
                     // dpi}], texts: [{sheet, side, text, page}], line}}, what the Export window shows
    "zinePlan",    // {zine?}: {sides: [{sheet, side, key, sig, draw, w, h, request}], thumbnail:
                   // {side, sig, px}|null, cover: {sheet, side, panel, px, sig, request}|null, dpi,
                   // toDraw}: the .zine preview pages to draw before zineBlob (draw: true)
    "foldGuide",        // {fold, vi?, aspect?, pw?, spine?}: the fold guide's steps (captions), panels,
                        // hp, tk, cameras, flip-through and the folded zine's leaves; null for a
                        // variant without a script
    "foldGuide.frame",  // the same and t (0 … 1): {step, u, glide, panels: [12 numbers each]}; or
                        // flip (a flip-through position): {panels}
    "foldGuide.marks",  // the same and t: {step, marks: [{tile, line: [x1, y1, x2, y2], style:
                        // flat|valley|mountain|cut, width}]}, the creases and cuts on the panels'
                        // tiles at that moment (tile fractions, a growing cut from its start)
    "foldGuide.sheet",  // {sheet}: the guide of a sheet of the open zine: {guide (the foldGuide
                        // arguments), sides (those to draw: any photo or text), dpi (one panel 256
                        // pixels) and w, h (the drawn side's size), faces: [[front, back] per
                        // panel, each {side, x, y, w, h} in side fractions or null], trim: Fit
                        // to printer shrinks it}

    "pictures.text",       // {adding: [done, total]} | {unread: [name, reason]}: the text intake shows
    "pictures.limit",      // {w, h}: null when a picture of w × h pixels may be decoded (the
                           // setting mpx), else the reason it is refused, naming its size
    "pictures.convert",    // {kind: heif|tiff|pdf, file, found, useAll?}: {taken, names}, and for a
                           // PDF {question?, button?, reading, pageTexts}
    "pictures.pdfRaster",  // {w, h, dpi}: the raster {scale, w, h} a PDF page of w × h points is
                           // drawn at (dpi 0: the default)
    "pictures.list",       // [{id, name, t, used}]: the Pictures list in its order
    "pictures.sig",        // changes exactly when pictures.list would answer differently
    "pictures.styleFew",   // {files}: with Match one style, what is said when files are too
                           // few to compare; empty when they are enough

    "store.zines",     // [{key, zid, name, needs, empty, sig}] for every open zine, in tab order
    "store.list",      // {folders: [{name, card|null}], now, open: [zid]}: {live, deleted: library
                       // entries, purge: folders deleted 30 days ago (read the card again first)}
    "store.tidy",      // {files: [{name, mtime}], manifests, saved}: the files of p/ that no
                       // manifest names, among those older than the opened manifest's saved
    "store.freeName",  // {name, taken: [names]}: the name, or "… copy", "… copy 2", …
    "filters.panel",   // {scope?}: the Filters section {scope, scopes, own, stack, on?, count?,
                       // pills?, applied?, ownSheets?, button, empty?}; null with no zine
    "filters.window",  // {scope}: the Filters window's target {scope, sheet, title, apply,
                       // stack (its working copy, switched on), photos: [{id, name, placed}]}
    "filters.cards",   // the window's cards: [{title, own, cards: [{id, n, d, p, favourite, own}]}],
                       // the presets then My filters, favourites first in the order of fxf
    "filters.editor",  // {entry}: the sliders for one entry {groups: [{title, params: [{k, label,
                       // kind, min, max, step, mult?, unit, neutral}]}], p, hidden, own, from, stored}
    "filters.newFilter",  // {now, rnd}: the entry a "New filter" card adds {id, n, a, p}
    "filters.key",        // {fx}: the stack's key, as draw lists name its filtered copies ("" when
                          // it is not in force)
    "filters.copyWidth",  // {need, natural, preview?, screen}: the width to make a copy at

    // Versions: why is "open", "auto", "fill", "fx" or "restore"; times in ms since 1970.
    "versions.capture",  // {zine?, why, now, lastFx?, onDisk}: null when none is taken (no lasting
                         // id; no photos unless restoring; a Filters one within 5 minutes of
                         // lastFx), else {zid, version: {t, why, n, ns, np, pics: [], man},
                         // write: [{id, f, type}] (photo files not yet on disk)}
    "versions.files",    // {names}: [{t, name}] of the names in v/ that are versions, newest first
    "versions.plan",     // {times, newest: its man|null, man, now}: {write: false} when the new
                         // one repeats the newest, else {write: true, prune: [times to remove]}
    "versions.words",    // {versions: [{t, why, ns, np}], now, tz}: [{time, day, dayTime, size,
                         // reason, menu}] naming each in the interface language
    "versions.due",      // {latest, now}: whether the editing clock takes a version now
    "versions.sides",    // {man}: the number of side pictures of each of its sheets

    "menu.bar",  // {menus: [{title, items: [{kind: own|system|separator|revert, id, label,
                 // accel ("CmdOrCtrl+Shift+O")}]}], browse: {id, label}, max}: the menu bar
                 // in the interface language (the host builds its own bar from the same table)

    // The shelf, the Projects page and zines brought in and out. Entries are the store
    // listing's library entries; tz is the local offset from UTC in minutes east.
    "library.shelf",        // {live, spread?: {key, n, images, time}, now, tz}: the shelf's cards,
                            // [{zid, name, title, picture: spread|cover|thumb|letter, letter, colour,
                            // when}], the first (the lead) with {resume, page, label, button}
    "library.projects",     // {live, deleted, group: all|recent|deleted, search?, byName?, now, tz}:
                            // {cards: [{zid, name, trashed, title, when, detail, letter, colour}],
                            // counts: {all, recent, deleted}, empty}
    "library.spread",       // {visible?}: the zine being edited's page in view and its spread to
                            // draw, {key, n, px, pages: [{sheet, side, panel, number, w, h}]}, or null
    "library.pageSize",     // {sheet, side, panel, px}: {w, h}, the surface one upright page of the
                            // current zine is drawn on, px pixels on its long side
    "library.fingerprint",  // {path, size, mtime}: a .zine file's import fingerprint
    "library.import",       // {fingerprint, id?, stored: [{zid, source}]}: the open and stored
                            // zines to compare with the file, in order, [{zid, open, byFingerprint}]
    "library.contents",     // {manifest, name?} | {zine?}: the contents key two same zines share
                            // (name: in place of the manifest's own)
    "library.sameZine",     // {name, fileTime?, zineTime?, tz}: the question for a file exported
                            // from a kept zine, {title, message, cancel, copy, open}
    "library.trash",        // {card, now}: the card moved to Recently deleted
    "library.restore",      // {card, now}: the card back in the library
    "library.rename",       // {name, current, manifest?, card?, now}: {name} ("" when nothing is
                            // to be done), and the renamed manifest and card when given
    "library.fileName",     // {name}: the file name of a .zine copy

    "looks",       // {presets: [{id, n, d, p}], own: fxc, favourites: fxf, combine: fxm, params: [{k,
                   // label, group, kind: number|switch|colour, min, max, step, neutral, film}],
                   // defaults: the neutral parameters, hiddenNote}
    "look.stack",  // {target…}: {fx: the stack stored there or null, own, key: its table key ("" when
                   // not in force)}, and for a sheet {off, inForce: the stack its photos follow},
                   // for the zine {ownSheets}
    // The photo library browser. Photos are {id, t, lat?, lon?, day}, day the local
    // calendar day as year × 10000 + month × 100 + day.
    "photos.trips",  // {photos}: trips newest first, [{ids, t0, t1, lat, lon, cover}]
    "photos.near",   // {photos, lat, lon, r}: the ids of the photos within r metres
    "zine.palette",  // {need: ids of its photos not yet measured (measureLook with kept), colours:
                     // at most 14 "#rrggbb" from the measured ones}
    "pageRows",  // {view: spr|all, W, H, zoom?}: the page views' rows [{caption, cells: [null |
                 // {sheet, side, panel, number, caption, w, h}]}], sizes in screen points
    "covers.start",  // {remembered: split|null}: {split} the window starts with, or {refusal}
    "covers.plan",   // {split}: {RW, RH, MW, MH (mm), nw, nh, fit (the zoom that fits), info, size, dpi,
                     // low, covers: [{sheet, side, panel}] the front covers used, marked}
    "page.textPlace",  // {panel?, w}: the selected text's centre on that page of the current side
                       // (else the page under it) shown w points wide: {panel, x, y (from the
                       // page's centre, screen points), turn, perMm}
    "fill.plan",  // {photos: [ids], order: date|look|bank, vectors?: {id: look vector}, frames:
                  // empty|all, add}: {order: [ids], undated, slots: [{sheet, side, panel, path,
                  // label, photo}], newSheets, newLabels, fit}
    "markup",  // null when the markup editor is closed, else {page, pages, sheet, side, panel,
               // w, h (the page in mm), undo, redo, tool: {k, c, w, er, ew}}
    "markup.pictures",  // the ids of the markup pictures the current zine's pages name
    "markup.picture",   // {id}: that markup picture's PNG as a data: URL, or null
    "spread.target",  // {sheet, side, W, H, k, x, y} on a sheet's surface, or {shown: [{sheet, side,
                      // panel, x, y, w, h}] in reading order, x, y} in screen points: the join under
                      // the pointer, null or {pages: [left, right], caption, panels?: [{x, y, w, h,
                      // turn}] (a sheet's panels, surface pixels)}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  std::string dispatch(const std::string& actionJson);
  std::string view(const std::string& name, const std::string& argsJson);
  // A pointer, wheel or key event on the current sheet; answers the effects
  // (redraw, cursor, menu, toast, selection, …) or {"error": …}.
  std::string pointer(const std::string& eventJson);
  // Match one style: measures one photo's small copy (w × h RGBA, at most
  // 4096 each way) for the batch ({index, w, h, time?}) or, for a photo in
  // Pictures, ({kept: id, w, h}); answers {vector, sharp}.
  std::string measureLook(const std::string& requestJson, std::span<const std::uint8_t> rgba);
  // Draws onto any painter; answers "null" or {"error": …}.
  std::string draw(draw::Painter& painter, const std::string& requestJson);
  // How a draw list measures text: the width of one line as the backend that
  // replays the list would set it. Empty: a rough estimate.
  using TextMeasure = std::function<double(std::string_view utf8, const draw::TextStyle& style)>;
  // The same drawing as a draw list (JSON array of operations) for the page to replay.
  std::string drawList(const std::string& requestJson, const TextMeasure& measure = {});
  // The export PDF into `out`; answers "null", or {"error": …} with `out` empty.
  std::string pdf(const std::string& pagesJson, std::span<const std::uint8_t> jpegs, std::vector<std::uint8_t>& out);
  // The .zine project file, as said above.
  std::string zineBlob(const std::string& requestJson, std::span<const std::uint8_t> bytes,
                       std::vector<std::uint8_t>& out);
  std::string zineRead(std::span<const std::uint8_t> file, bool full, std::vector<std::uint8_t>& out);
  // The same over a file read by ranges (the host's files, the page's blobs):
  // a list entry then reads a few kilobytes however large the file.
  std::string zineRead(const output::RangeSource& file, bool full, std::vector<std::uint8_t>& out);


  struct State;  // engine/api/engine_state.h

 private:
  std::unique_ptr<State> state_;
};

}  // namespace qf
