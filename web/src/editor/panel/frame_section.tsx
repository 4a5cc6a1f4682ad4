// The Selection section for a frame part: its page and photo, the crop
// sliders and buttons, the split buttons, and the frame's border and corners.
// Every slider movement changes the zine at once (the sheet redraws from the
// engine's state); the window's checkpoint a moment after the last input
// makes a whole drag one undo step.
import { run } from "../../api/actions";
import { view } from "../../api/engine";
import { revision } from "../../api/revision";
import { Tx } from "../../i18n/tx";
import { ButtonRow, ChoiceRow, Group, Hint } from "../controls";
import { checkpoint, settleSoon } from "../gestures/sheet_input";
import { SliderRow } from "../slider_row";
import { openMarkup } from "../../markup/markup_window";

export interface FramePanelView {
  panel: number;
  path: string;
  header: string;
  photo: string;
  name: string;
  piece: string;
  z: number;
  r: number;
  turn: number;
  half: boolean;
  w: number;
  h: number;
  eachSide: boolean;
  spacing: number;
  sides: [number, number, number, number];
  corners: number;
  ownSpacing: boolean;
  ownCorners: boolean;
  turned: boolean;
  ranges: Record<"z" | "r" | "pd" | "pp" | "rc", { min: number; max: number; step: number }>;
}
const TURN_SNAP = 15;

function framePanel(): FramePanelView | null {
  void revision.value;
  try {
    return view<FramePanelView | null>("panel.frame");
  } catch {
    return null;
  }
}

// A crop changed from the panel shows the photo past its frame, as a drag on
// the sheet does, until a moment after the last change.
function setCrop(field: "z" | "r", value: number): void {
  void run<{ active?: boolean }>({ a: "frame.set", field, value }).then((answer) => answer?.active && settleSoon());
}

function cropButton(p: FramePanelView, op: "reset" | "fill" | "fit" | "flip"): void {
  if (op === "fit") {
    void run({ a: "frame.crop", op, w: p.w, h: p.h });
    return;
  }
  if (op === "reset") {
    // One step of its own, whatever was pending before it.
    checkpoint();
    void run({ a: "frame.crop", op }).then(() => checkpoint());
    return;
  }
  void run({ a: "frame.crop", op });
}

function PhotoGroup({ p }: { p: FramePanelView }) {
  if (!p.photo) {
    return (
      <Group title={Tx("Photo")}>
        <Hint text={Tx("Drag a photo onto this frame, or click one in Pictures.")} />
      </Group>
    );
  }
  return (
    <Group title={Tx("Photo")}>
      <SliderRow
        id="frame-zoom"
        label={Tx("Zoom")}
        value={p.z}
        range={{ ...p.ranges.z, mult: 100, unit: "%" }}
        onChange={(v) => setCrop("z", v)}
      />
      <SliderRow
        id="frame-rotate"
        label={Tx("Rotate")}
        value={p.r}
        range={{ ...p.ranges.r, unit: "°" }}
        snap={{ step: TURN_SNAP, base: p.turn }}
        onChange={(v) => setCrop("r", v)}
      />
      <ButtonRow buttons={[{ label: Tx("Reset crop"), onClick: () => cropButton(p, "reset") }]} />
      <Hint text={Tx("Tip: pinch on the photo, or hold Alt and scroll, to zoom it. Pinch elsewhere zooms the view.")} />
      <ButtonRow
        buttons={[
          { label: Tx("Fill"), onClick: () => cropButton(p, "fill") },
          { label: Tx("Fit"), onClick: () => cropButton(p, "fit") },
          { label: Tx("Flip 180°"), onClick: () => cropButton(p, "flip") },
          { label: Tx("Clear"), danger: true, onClick: () => void run({ a: "frame.clear" }) },
        ]}
      />
    </Group>
  );
}

function SplitGroup({ p }: { p: FramePanelView }) {
  const buttons = [
    { label: Tx("Side by side"), onClick: () => void run({ a: "frame.split", dir: "x" }) },
    { label: Tx("Stacked"), onClick: () => void run({ a: "frame.split", dir: "y" }) },
  ];
  if (p.half) buttons.push({ label: Tx("Join halves"), onClick: () => void run({ a: "frame.join" }) });
  buttons.push({ label: Tx("Markup"), onClick: () => void openMarkup() });
  return (
    <Group title={Tx("Split")}>
      <Hint
        text={Tx("Drag a photo near an edge of a photo to split its frame. Drag the line between two halves to resize them.")}
      />
      <ButtonRow buttons={buttons} />
    </Group>
  );
}

const SIDE_LABELS = ["Top", "Right", "Bottom", "Left"] as const;
const SIDE_IDS = ["frame-top", "frame-right", "frame-bottom", "frame-left"] as const;

function BorderGroup({ p }: { p: FramePanelView }) {
  return (
    <Group title={Tx("Border and corners")}>
      <ChoiceRow
        label={Tx("Sides")}
        value={p.eachSide}
        options={[
          [false, Tx("All")],
          [true, Tx("Each side")],
        ]}
        onChange={(each) => void run({ a: "frame.sides", each })}
      />
      {p.eachSide ? (
        <>
          {SIDE_LABELS.map((label, side) => (
            <SliderRow
              key={label}
              id={SIDE_IDS[side]}
              label={Tx(label)}
              value={p.sides[side]}
              range={{ ...p.ranges.pp, unit: "mm" }}
              onChange={(value) => void run({ a: "frame.side", side, value })}
            />
          ))}
          {p.turned && <Hint text={Tx("Sides follow the finished page; this panel prints rotated.")} />}
        </>
      ) : (
        <SliderRow
          id="frame-spacing"
          label={Tx("Spacing")}
          value={p.spacing}
          range={{ ...p.ranges.pd, unit: "mm" }}
          onChange={(value) => void run({ a: "frame.spacing", value })}
        />
      )}
      <SliderRow
        id="frame-corners"
        label={Tx("Corners")}
        value={p.corners}
        range={{ ...p.ranges.rc, unit: "mm" }}
        onChange={(value) => void run({ a: "frame.corners", value })}
      />
      <ButtonRow
        buttons={[
          { label: Tx("Use page settings"), onClick: () => void run({ a: "frame.pageSettings" }) },
          { label: Tx("Copy to all sheets"), onClick: () => void run({ a: "frame.copyAll" }) },
        ]}
      />
    </Group>
  );
}

export function FrameSection(_props: { panel: number; path: string }) {
  const p = framePanel();
  if (!p) return null;
  return (
    <div class="frame-section">
      <div class="frame-head">
        <span class="frame-page">{p.header}</span>
        <span class="frame-photo" title={p.name}>
          {p.name}
        </span>
        {p.piece && <span class="frame-piece">{p.piece}</span>}
      </div>
      <PhotoGroup p={p} />
      <SplitGroup p={p} />
      <BorderGroup p={p} />
    </div>
  );
}
