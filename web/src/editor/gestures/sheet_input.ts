// Pointer, wheel, pinch and key input on the sheets, handed to the engine's
// sheet tool; its answers are applied here (redraw, cursor, menu, scroll,
// momentum, …). Also the editor's undo keys and the automatic checkpoint a
// moment after every user action, so that a whole drag becomes one step.
import { dispatch, run } from "../../api/actions";
import { pointer, view } from "../../api/engine";
import { revision } from "../../api/revision";
import { imageKey } from "../../draw/canvas_painter";
import * as clock from "../../platform/clock";
import { qz } from "../../platform/qz";
import { menuOpen, openMenu, type MenuItem } from "../context_menu";
import { dialogOpen, typing } from "../focus";
import { addTextAndEdit } from "../panel/text_section";
import { photoPictures, pictureSize } from "../photo_images";
import { pageAt, pageEventAt, pageEventHere, pageOfCanvas } from "../page_surfaces";
import { pickForSwap } from "../page_swap";
import { spreadPreview } from "../spread_preview";
import { spreadTarget } from "../spread_target";
import { zoomPagesBy } from "../page_zoom";
import { markAll, markSheet, surfaceOf } from "../redraw";
import { toast } from "../toast";
import { flipAll, viewTurned } from "../view_turn";
import { Tx } from "../../i18n/tx";
import { pageViewShown, setView } from "../view_mode";
import { zoomViewBy } from "../view_zoom";
import { editorView, scrollSheetIntoView } from "../zines";

interface PointerAnswer {
  state?: string;
  selection?: unknown;
  sheet?: number;
  redraw?: boolean;
  changed?: boolean;
  panel?: boolean;
  cursor?: string;
  menu?: { x: number; y: number; items: MenuItem[] };
  toast?: string;
  editText?: number;
  addText?: boolean;
  scroll?: { x: number; y: number };
  zoomView?: number;
  turnView?: boolean;
  drift?: boolean;
  pan?: "start" | "stop";
  pictures?: boolean;
  active?: boolean;
  carry?: Carried;
  spanSheets?: number[];
}

interface Carried {
  id: string;
  edge: boolean;
  join: boolean;
  from?: { sheet: number; side: number; panel: number; path: string };
}

const CHECKPOINT_MS = 250;
const SETTLE_MS = 600;
const LINE_POINTS = 16;

// A turning arrow, white under dark so it shows on any photo.
const ROTATE_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">' +
  '<g fill="none" stroke-linecap="round" stroke-linejoin="round">' +
  '<path d="M19 12a7 7 0 1 1-2.05-4.95M17 3v4.2h-4.2" stroke="#fff" stroke-width="4.5"/>' +
  '<path d="M19 12a7 7 0 1 1-2.05-4.95M17 3v4.2h-4.2" stroke="#1E1A16" stroke-width="2"/></g></svg>';

// The browser's cursors for the sheet tool's.
const CURSORS: Record<string, string> = {
  rotate: `url("data:image/svg+xml,${encodeURIComponent(ROTATE_SVG)}") 12 12, alias`,
  "col-resize": "col-resize",
  "row-resize": "row-resize",
  grabbing: "grabbing",
  copy: "copy",
  move: "move",
};

let checkpointTimer: number | null = null;
let settleTimer: number | null = null;
let driftFrame: number | null = null;
let pressed: { sheet: number; id: number } | null = null;
let lastClient: { x: number; y: number } | null = null;
// A photo from Pictures is being carried; its own listeners follow the pointer.
let carrying = false;
// Fingers down on the sheets, by pointer id; two make a pinch.
const fingers = new Map<number, { x: number; y: number }>();
let touchPinch: number | null = null;
let lastTouch = -Infinity;
let gesturePinch = false;
const GESTURE_AFTER_TOUCH_MS = 600;

// The client point of the latest right-click, where its menu opens.
let menuAt = { x: 0, y: 0 };

/** Records an undo step for whatever changed since the last one. */
export function checkpoint(label?: string): void {
  clock.cancel(checkpointTimer);
  checkpointTimer = null;
  let answer: { step?: boolean; pictures?: boolean };
  try {
    answer = dispatch(label ? { a: "checkpoint", label, now: Date.now() } : { a: "checkpoint", now: Date.now() });
  } catch {
    return; // no zine open: nothing to record
  }
  // A step changes what the tabs and the Edit menu show; an unchanged zine leaves the page as it is.
  if (answer.step || answer.pictures) revision.value++;
}

/** The checkpoint 250 ms after the last user action anywhere in the window. */
export function checkpointSoon(): void {
  clock.cancel(checkpointTimer);
  checkpointTimer = clock.after(CHECKPOINT_MS, function due() {
    // Never in the middle of a gesture: the whole drag is one step.
    if (pressed) {
      checkpointTimer = clock.after(CHECKPOINT_MS, due);
      return;
    }
    checkpointTimer = null;
    checkpoint();
  });
}

function sheetsArea(): HTMLElement | null {
  return document.querySelector<HTMLElement>(".sheets, .pages-view");
}

/** The sheet whose canvas (or one of whose pages) lies under a client point, or null. */
function sheetAt(x: number, y: number): number | null {
  const page = pageAt(x, y);
  if (page) return page.sheet;
  const el = document.elementFromPoint(x, y);
  const canvas = el instanceof HTMLCanvasElement && el.classList.contains("sheet-canvas") ? el : null;
  const block = canvas?.closest<HTMLElement>(".sheet[data-sheet]");
  return block ? Number(block.dataset.sheet) : null;
}

/** Where the pointer is, for carried photos: a sheet, the Pictures list, a page join or nothing. */
function overAt(x: number, y: number): string {
  const el = document.elementFromPoint(x, y);
  if (!el) return "none";
  if (el.closest(".pictures, [data-pictures]")) return "pictures";
  if (spreadTarget(x, y)) return "join";
  return sheetAt(x, y) !== null ? "sheet" : "none";
}

// The photo being carried, as the engine last described it.
let carried: Carried | null = null;

/** While a photo is carried over a join, both pages show it across them. */
function previewAt(x: number, y: number): void {
  const target = carried?.join ? spreadTarget(x, y) : null;
  spreadPreview(target, carried?.id);
}

/**
 * A carried photo released over a join runs across both pages, as its own
 * undo step; the engine has let the carry go with the release.
 */
function dropOnJoin(x: number, y: number, was: Carried | null): void {
  spreadPreview(null);
  const target = was ? spreadTarget(x, y) : null;
  if (!was || !target) return;
  void run({ a: "spread.drop", pages: target.pages, photo: was.id, ...(was.from ? { from: was.from } : {}) });
}

/** A client point in a sheet's surface pixels, with the surface's size and pixels per screen point. */
function surfacePoint(sheet: number, clientX: number, clientY: number) {
  const s = surfaceOf(sheet);
  if (!s) return null;
  const r = s.canvas.getBoundingClientRect();
  const sx = r.width > 0 ? s.size.pxW / r.width : 1;
  const sy = r.height > 0 ? s.size.pxH / r.height : 1;
  const x = (clientX - r.left) * sx;
  const y = (clientY - r.top) * sy;
  // A canvas turned about its centre keeps its box: mirror the point back into the sheet.
  const turned = viewTurned.value;
  return {
    W: s.size.pxW,
    H: s.size.pxH,
    k: s.size.density,
    x: turned ? s.size.pxW - x : x,
    y: turned ? s.size.pxH - y : y,
  };
}

function currentSheet(): number {
  try {
    return editorView().sheet;
  } catch {
    return -1;
  }
}

function mods(e: MouseEvent | KeyboardEvent) {
  return { shift: e.shiftKey, alt: e.altKey, ctrl: e.ctrlKey, meta: e.metaKey };
}

/** Sends one event about a sheet; positions default to the current sheet's surface. */
function send(event: Record<string, unknown>, clientX?: number, clientY?: number, sheet?: number): PointerAnswer | null {
  const current = currentSheet();
  if (current < 0) return null;
  const target = sheet ?? current;
  let at: Record<string, unknown> = {};
  if (pageViewShown()) {
    // On the page views the engine turns a page's points into its sheet's.
    if (clientX !== undefined && clientY !== undefined) lastClient = { x: clientX, y: clientY };
    at = (clientX !== undefined && clientY !== undefined ? pageEventAt(clientX, clientY) : pageEventHere()) ?? {};
  } else if (clientX !== undefined && clientY !== undefined) {
    lastClient = { x: clientX, y: clientY };
    const p = surfacePoint(target, clientX, clientY) ?? surfacePoint(current, clientX, clientY);
    if (p) at = p;
  } else {
    const s = surfaceOf(current);
    if (s) at = { W: s.size.pxW, H: s.size.pxH, k: s.size.density };
  }
  let answer: PointerAnswer;
  try {
    answer = pointer<PointerAnswer>({ sheet: target, time: clock.now(), turned: viewTurned.value, ...at, ...event });
  } catch (e) {
    toast(e instanceof Error ? e.message : String(e));
    return null;
  }
  apply(answer, current, LIVE.has(String(event.t)));
  return answer;
}

// Events that come every frame while a gesture runs.
const LIVE = new Set(["move", "frame", "wheel", "pinch", "touch"]);
// While a gesture runs, the rest of the page (side panel, tabs, Pictures)
// follows at this pace; the sheet itself redraws every frame.
const FOLLOW_MS = 100;
let followTimer: number | null = null;

function follow(now: boolean): void {
  if (!now) {
    followTimer ??= clock.after(FOLLOW_MS, () => {
      followTimer = null;
      revision.value++;
    });
    return;
  }
  clock.cancel(followTimer);
  followTimer = null;
  revision.value++;
}

// The small picture of a carried photo, following the pointer.
let ghost: HTMLElement | null = null;
const GHOST_PX = 96;

function ghostOf(id: string): HTMLElement {
  const c = document.createElement("canvas");
  c.className = "carry-ghost";
  // The smallest picture at hand is plenty for a card this size.
  const pictures = photoPictures();
  const picture = (["t", "p", "f"] as const).map((code) => pictures.get(imageKey(id, code))).find((p) => p);
  const size = pictureSize(picture);
  if (picture && size && size.w > 0 && size.h > 0) {
    c.width = GHOST_PX;
    c.height = Math.max(1, Math.round((GHOST_PX * size.h) / size.w));
    c.getContext("2d")?.drawImage(picture, 0, 0, c.width, c.height);
  } else {
    // Not decoded yet: a plain card stands in.
    c.width = GHOST_PX;
    c.height = Math.round(GHOST_PX * 0.75);
    const g = c.getContext("2d");
    if (g) {
      g.fillStyle = "#d8d2c8";
      g.fillRect(0, 0, c.width, c.height);
    }
  }
  return c;
}

function followCarry(carry: PointerAnswer["carry"]): void {
  carried = carry ?? null;
  if (!carry) {
    spreadPreview(null);
    ghost?.remove();
    ghost = null;
    document.body.classList.remove("carrying");
    return;
  }
  if (!ghost) {
    ghost = ghostOf(carry.id);
    document.body.append(ghost);
    document.body.classList.add("carrying");
  }
  ghost.classList.toggle("small", carry.edge || carry.join);
  if (lastClient) ghost.style.transform = `translate(${lastClient.x}px, ${lastClient.y}px) translate(-50%, -50%)`;
}

function apply(a: PointerAnswer, before: number, live = false): void {
  followCarry(a.carry);
  if (a.redraw) {
    markSheet(a.sheet ?? before);
    if (a.sheet !== undefined && a.sheet !== before) markSheet(before);
  }
  // The other half of a photo across two pages followed this change.
  for (const sheet of a.spanSheets ?? []) if (sheet !== (a.sheet ?? before)) markSheet(sheet);
  // What the rest of the page shows (tabs, side panel, Pictures) follows the engine's views.
  const otherSheet = a.sheet !== undefined && a.sheet !== before;
  if (a.changed || a.panel || a.pictures || otherSheet) follow(!live || otherSheet || a.pictures === true);
  const s = surfaceOf(a.sheet ?? before);
  if (s && a.cursor !== undefined) s.canvas.style.cursor = CURSORS[a.cursor] ?? "";
  if (a.toast) toast(a.toast);
  if (a.menu) openMenu(menuAt.x, menuAt.y, pageViewShown() ? [...a.menu.items, ...swapItems()] : a.menu.items, pickMenu);
  if (a.editText !== undefined) editText(a.editText);
  if (a.addText) void addTextAndEdit();
  if (a.scroll) sheetsArea()?.scrollBy(a.scroll.x, a.scroll.y);
  if (a.zoomView) (pageViewShown() ? zoomPagesBy : zoomViewBy)(a.zoomView, lastClient);
  if (a.turnView) flipAll();
  if (a.pan) qz("qz_space_pan", { on: a.pan === "start" }).catch(() => {});
  if (a.drift) startDrift();
  if (a.active) settleSoon();
}

const SWAP_PICK = "swap:pick";
// The page the latest right-click was on, for "Select page to swap".
let menuPage: number | null = null;

function swapItems(): MenuItem[] {
  return menuPage === null ? [] : [{ separator: true }, { id: SWAP_PICK, label: Tx("Select page to swap") }];
}

/** The text editor opens where the text is shown: on its sheet, or on the page it was pointed at. */
function editText(text: number): void {
  window.dispatchEvent(new CustomEvent("qf-edit-text", { detail: { text } }));
}

function pickMenu(id: string): void {
  if (id === SWAP_PICK) {
    if (menuPage !== null) pickForSwap(menuPage);
    return;
  }
  const before = currentSheet();
  void run<{ redraw?: boolean }>({ a: "frame.menu", id }).then((answer) => {
    if (answer) markSheet(before);
    checkpointSoon();
  });
}

/** After the last crop change (on the sheet or from the panel) the photo's overflow hides again. */
export function settleSoon(): void {
  clock.cancel(settleTimer);
  settleTimer = clock.after(SETTLE_MS, () => {
    settleTimer = null;
    send({ t: "settle" });
  });
}

function startDrift(): void {
  if (driftFrame !== null) return;
  const step = () => {
    driftFrame = null;
    const a = send({ t: "frame" });
    if (a?.drift && driftFrame === null) driftFrame = clock.nextFrame(step);
  };
  driftFrame = clock.nextFrame(step);
}

function stopDrift(): void {
  clock.cancel(driftFrame);
  driftFrame = null;
}

function twoFingers(sheet: number, phase: "begin" | "change" | "end"): void {
  const [a, b] = [...fingers.values()];
  if (!a || !b) return;
  const p = surfacePoint(sheet, a.x, a.y);
  const q = surfacePoint(sheet, b.x, b.y);
  if (!p || !q) return;
  send({ t: "touch", phase, ...p, x2: q.x, y2: q.y }, undefined, undefined, sheet);
}

/** Fingers: one acts as the mouse, a second turns the press into a two-finger pinch. */
function fingerDown(sheet: number, e: PointerEvent): boolean {
  if (e.pointerType !== "touch") return false;
  lastTouch = clock.now();
  fingers.set(e.pointerId, { x: e.clientX, y: e.clientY });
  if (fingers.size === 2) {
    if (pressed) {
      send({ t: "cancel", over: "sheet" }, e.clientX, e.clientY, pressed.sheet);
      pressed = null;
    }
    touchPinch = sheet;
    twoFingers(sheet, "begin");
    return true;
  }
  return fingers.size > 2;
}

function fingerMove(e: PointerEvent): boolean {
  if (e.pointerType !== "touch" || !fingers.has(e.pointerId)) return false;
  lastTouch = clock.now();
  fingers.set(e.pointerId, { x: e.clientX, y: e.clientY });
  if (touchPinch === null) return false;
  twoFingers(touchPinch, "change");
  return true;
}

function fingerUp(e: PointerEvent): boolean {
  if (e.pointerType !== "touch") return false;
  lastTouch = clock.now();
  if (touchPinch !== null && fingers.has(e.pointerId)) {
    twoFingers(touchPinch, "end");
    fingers.delete(e.pointerId);
    if (fingers.size < 2) touchPinch = null;
    return true;
  }
  fingers.delete(e.pointerId);
  return false;
}

function down(sheet: number, e: PointerEvent, side?: number): void {
  stopDrift();
  if (fingerDown(sheet, e)) return;
  const ed = editorView();
  if (sheet !== ed.sheet || (side !== undefined && side !== ed.sheets[sheet]?.side)) {
    checkpoint();
    void run(side === undefined ? { a: "sheet.activate", sheet } : { a: "side.show", sheet, side });
  } else if (checkpointTimer !== null) {
    // What the last action changed is its own step, not the start of this gesture's.
    checkpoint();
  }
  lastClient = { x: e.clientX, y: e.clientY };
  menuAt = { x: e.clientX, y: e.clientY };
  menuPage = pageOfCanvas(e.currentTarget as Element)?.number ?? null;
  const button = e.button === 2 || (e.button === 0 && e.ctrlKey) ? 2 : e.button;
  if (button !== 0 && button !== 2) return;
  if (button === 0) {
    pressed = { sheet, id: e.pointerId };
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
  }
  const clicks = Math.max(1, e.detail);
  const a = send({ t: "down", button, clicks, over: "sheet", ...mods(e) }, e.clientX, e.clientY, sheet);
  // A double click on a page that edits no text goes to its sheet as it prints.
  if (button === 0 && clicks === 2 && pageViewShown() && a && a.editText === undefined) {
    pressed = null;
    void setView("sheet", checkpoint).then(() => scrollSheetIntoView(sheet));
  }
}

function moveOrHover(sheet: number, e: PointerEvent): void {
  if (fingerMove(e)) return;
  lastClient = { x: e.clientX, y: e.clientY };
  if (pressed && pressed.id === e.pointerId) {
    const under = sheetAt(e.clientX, e.clientY);
    send({ t: "move", over: overAt(e.clientX, e.clientY), ...mods(e) }, e.clientX, e.clientY, under ?? pressed.sheet);
    previewAt(e.clientX, e.clientY);
  } else if (!carrying && sheet === currentSheet()) {
    send({ t: "hover", over: "sheet", ...mods(e) }, e.clientX, e.clientY, sheet);
  }
}

function release(e: PointerEvent, cancelled: boolean): void {
  if (fingerUp(e)) return;
  if (!pressed || pressed.id !== e.pointerId) return;
  const from = pressed.sheet;
  pressed = null;
  const under = sheetAt(e.clientX, e.clientY);
  const t = cancelled ? "cancel" : "up";
  const was = carried;
  const over = overAt(e.clientX, e.clientY);
  const a = send({ t, over, ...mods(e) }, e.clientX, e.clientY, under ?? from);
  if (a?.changed) markAll();
  dropOnJoin(e.clientX, e.clientY, !cancelled && over === "join" ? was : null);
}

function wheelAt(sheet: number, e: WheelEvent): void {
  if (gesturePinch) {
    e.preventDefault();
    return;
  }
  if (e.ctrlKey && e.deltaMode === 0 && Math.abs(e.deltaY) < 1e-9 && Math.abs(e.deltaX) < 1e-9) return;
  const unit = e.deltaMode === 1 ? LINE_POINTS : e.deltaMode === 2 ? (sheetsArea()?.clientHeight ?? 600) : 1;
  e.preventDefault();
  lastClient = { x: e.clientX, y: e.clientY };
  send({ t: "wheel", dx: e.deltaX * unit, dy: e.deltaY * unit, over: "sheet", ...mods(e) }, e.clientX, e.clientY, sheet);
}

/**
 * A wheel over the sheets' area beside the sheets: with Ctrl, ⌘ or Alt it
 * zooms as over a sheet (never the browser's own zoom); a plain wheel
 * scrolls the area as usual.
 */
export function wheelOnArea(e: WheelEvent): void {
  if (e.defaultPrevented || !(e.ctrlKey || e.metaKey || e.altKey)) return;
  const sheet = currentSheet();
  if (sheet >= 0) wheelAt(sheet, e);
}

// A trackpad pinch that arrives as gesture events (scale since it began).
interface GestureLike extends UIEvent {
  scale: number;
  clientX: number;
  clientY: number;
  altKey: boolean;
}

function gestureAt(sheet: number, e: Event): void {
  const g = e as GestureLike;
  e.preventDefault();
  if (clock.now() - lastTouch < GESTURE_AFTER_TOUCH_MS) return;
  const phase = e.type === "gesturestart" ? "begin" : e.type === "gestureend" ? "end" : "change";
  gesturePinch = phase !== "end";
  send({ t: "pinch", phase, scale: g.scale || 1, alt: g.altKey }, g.clientX, g.clientY, sheet);
}

const GESTURES = ["gesturestart", "gesturechange", "gestureend"];

/** Wires one sheet's canvas, or one of its side's pages; answers the unwiring. */
export function attachSheetInput(sheet: number, canvas: HTMLCanvasElement, side?: number): () => void {
  const onDown = (e: PointerEvent) => down(sheet, e, side);
  const onMove = (e: PointerEvent) => moveOrHover(sheet, e);
  const onUp = (e: PointerEvent) => release(e, false);
  const onCancel = (e: PointerEvent) => release(e, true);
  const onWheel = (e: WheelEvent) => wheelAt(sheet, e);
  const onMenu = (e: MouseEvent) => e.preventDefault();
  const onGesture = (e: Event) => gestureAt(sheet, e);
  const onLeave = () => {
    if (!pressed && sheet === currentSheet()) canvas.style.cursor = "";
  };
  canvas.addEventListener("pointerdown", onDown);
  canvas.addEventListener("pointermove", onMove);
  canvas.addEventListener("pointerup", onUp);
  canvas.addEventListener("pointercancel", onCancel);
  canvas.addEventListener("lostpointercapture", onCancel);
  canvas.addEventListener("wheel", onWheel, { passive: false });
  canvas.addEventListener("contextmenu", onMenu);
  canvas.addEventListener("pointerleave", onLeave);
  for (const g of GESTURES) canvas.addEventListener(g, onGesture);
  // The page itself never scrolls or zooms under two fingers.
  canvas.style.touchAction = "none";
  return () => {
    for (const g of GESTURES) canvas.removeEventListener(g, onGesture);
    canvas.removeEventListener("pointerdown", onDown);
    canvas.removeEventListener("pointermove", onMove);
    canvas.removeEventListener("pointerup", onUp);
    canvas.removeEventListener("pointercancel", onCancel);
    canvas.removeEventListener("lostpointercapture", onCancel);
    canvas.removeEventListener("wheel", onWheel);
    canvas.removeEventListener("contextmenu", onMenu);
    canvas.removeEventListener("pointerleave", onLeave);
  };
}

/** Undo or redo in the current zine: shows what changed, and where. */
export function undoRedo(which: "undo" | "redo"): void {
  if (checkpointTimer !== null) checkpoint();
  void run<{ sheet?: number; side?: number; redraw?: boolean }>({ a: which }).then((answer) => {
    if (!answer) return;
    markAll();
    if (typeof answer.sheet === "number") scrollSheetIntoView(answer.sheet);
  });
}

const CONTROL_KEYS = new Set(["Home", "End", "PageUp", "PageDown"]);

// A focused control keeps the keys it acts on: a menu's or a slider's arrows,
// Space on a button or field.
function controlKeeps(e: KeyboardEvent): boolean {
  const el = document.activeElement;
  if (!(el instanceof HTMLElement)) return false;
  if (el instanceof HTMLSelectElement || (el instanceof HTMLInputElement && el.type === "range"))
    return e.key.startsWith("Arrow") || CONTROL_KEYS.has(e.key);
  return e.key === " " && el.closest("button, input, select, textarea, a") !== null;
}

function onKeyDown(e: KeyboardEvent): void {
  const command = e.ctrlKey || e.metaKey;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  if (command && !e.altKey && (key === "z" || key === "y")) {
    if (typing() || dialogOpen()) return;
    e.preventDefault();
    undoRedo(key === "y" || e.shiftKey ? "redo" : "undo");
    return;
  }
  if (command || typing() || dialogOpen() || menuOpen()) return;
  if (currentSheet() < 0 || !sheetsArea()) return;
  if (controlKeeps(e)) return;
  const a = send({ t: "key", key: e.key, ...mods(e) });
  if (a && (a.redraw || a.changed || a.scroll || a.pan || a.turnView || a.editText !== undefined || a.addText || a.toast)) e.preventDefault();
  else if (e.key === " " || e.key.startsWith("Arrow")) e.preventDefault();
}

function onKeyUp(e: KeyboardEvent): void {
  if (e.ctrlKey || e.metaKey || typing() || dialogOpen()) return;
  if (currentSheet() < 0 || !sheetsArea()) return;
  send({ t: "keyup", key: e.key, ...mods(e) });
}

let installed = false;

/** The window-wide parts: keys, and the checkpoint after every user action. */
export function installSheetInput(): void {
  if (installed) return;
  installed = true;
  window.addEventListener("keydown", onKeyDown);
  window.addEventListener("keyup", onKeyUp);
  for (const type of ["pointerup", "pointercancel", "keyup", "drop", "wheel", "click", "input", "change"]) {
    window.addEventListener(type, checkpointSoon, { capture: true, passive: true });
  }
}

// Testing builds let the end-to-end tests read the engine's views.
if (window.__QZ_TESTING__ === true) {
  Object.assign(window, { __QZ_VIEW__: view });
}

/**
 * Carries a photo taken up from Pictures: call once the pointer pressed on
 * its thumbnail has moved far enough. The drop follows the pointer until it
 * is released (drop), lost (cancel) or Escape is pressed (cancel).
 */
export function carryFromPictures(photo: string, e: PointerEvent): void {
  stopDrift();
  const id = e.pointerId;
  const where = (ev: PointerEvent) => {
    const under = sheetAt(ev.clientX, ev.clientY);
    return { over: overAt(ev.clientX, ev.clientY), under: under ?? undefined };
  };
  const w0 = where(e);
  send({ t: "carry", photo, over: w0.over, ...mods(e) }, e.clientX, e.clientY, w0.under);
  carrying = true;
  const move = (ev: PointerEvent) => {
    if (ev.pointerId !== id) return;
    const w = where(ev);
    send({ t: "move", over: w.over, ...mods(ev) }, ev.clientX, ev.clientY, w.under);
    previewAt(ev.clientX, ev.clientY);
  };
  const finish = (ev: PointerEvent | KeyboardEvent, t: "up" | "cancel") => {
    window.removeEventListener("pointermove", move, true);
    window.removeEventListener("pointerup", up, true);
    window.removeEventListener("pointercancel", cancel, true);
    window.removeEventListener("keydown", escape, true);
    carrying = false;
    const was = carried;
    if (ev instanceof PointerEvent) {
      const w = where(ev);
      send({ t, over: w.over, ...mods(ev) }, ev.clientX, ev.clientY, w.under);
      dropOnJoin(ev.clientX, ev.clientY, t === "up" && w.over === "join" ? was : null);
    } else {
      send({ t: "cancel", over: "none" });
      spreadPreview(null);
    }
    followCarry(undefined);
    markAll();
  };
  const up = (ev: PointerEvent) => ev.pointerId === id && finish(ev, "up");
  const cancel = (ev: PointerEvent) => ev.pointerId === id && finish(ev, "cancel");
  const escape = (ev: KeyboardEvent) => {
    if (ev.key !== "Escape") return;
    ev.preventDefault();
    ev.stopPropagation();
    finish(ev, "cancel");
  };
  window.addEventListener("pointermove", move, true);
  window.addEventListener("pointerup", up, true);
  window.addEventListener("pointercancel", cancel, true);
  window.addEventListener("keydown", escape, true);
}
