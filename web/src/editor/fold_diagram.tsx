// The small flat diagram of a fold's printed sides: each panel's label, turned
// as it prints, with the cut and fold lines. The chooser and a sheet's fold
// guide show it.
import { useEffect, useRef } from "preact/hooks";
import { drawList } from "../api/engine";
import { paint } from "../draw/canvas_painter";
import { Tx } from "../i18n/tx";

// The labels are set in Fraunces: drawing before it has loaded would leave
// the fallback face on the canvas until the next redraw.
let uiFace: Promise<unknown> | null = null;
function uiFaceReady(): Promise<unknown> {
  if (!uiFace) {
    uiFace = Promise.race([
      document.fonts.load('600 16px "Fraunces"'),
      new Promise((r) => setTimeout(r, 1500)),
    ]).catch(() => undefined);
  }
  return uiFace;
}

interface SideProps {
  fold: string;
  vi: number;
  side: number;
  ratio: number;
  width: number;
  onDrawn?: () => void;
}

function DiagramSide(props: SideProps) {
  const ref = useRef<HTMLCanvasElement>(null);
  const { fold, vi, side, ratio, width } = props;
  const height = Math.round(width * ratio);
  useEffect(() => {
    let live = true;
    void uiFaceReady().then(() => {
      const canvas = ref.current;
      if (!live || !canvas) return;
      const ctx = canvas.getContext("2d");
      if (!ctx) return;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.scale(2, 2);
      paint(ctx, drawList({ what: "diagram", fold, vi, side, ratio, width }));
      // What the canvas shows, for whoever must know the drawing is done.
      canvas.dataset.drawn = `${fold} ${vi} ${ratio}`;
      props.onDrawn?.();
    });
    return () => {
      live = false;
    };
  }, [fold, vi, side, ratio, width]);
  return (
    <canvas
      ref={ref}
      class="diagram-side"
      width={width * 2}
      height={height * 2}
      style={{ width: `${width}px`, height: `${height}px` }}
      aria-label={Tx("Side {0}", side + 1)}
    />
  );
}

/** Every printed side of variant `vi` of `fold`, `width` points wide each, `ratio` high (height / width). */
export function FoldDiagram(props: Omit<SideProps, "side"> & { sides: number }) {
  const { sides, ...side } = props;
  return (
    <div class="diagram">
      {Array.from({ length: sides }, (_, i) => (
        <DiagramSide key={i} {...side} side={i} />
      ))}
    </div>
  );
}
