// The size of the area the sheets or pages are laid out in, and the screen's
// pixel ratio, both followed as they change.
import { useEffect, useLayoutEffect, useState, type MutableRef } from "preact/hooks";

export interface Area {
  w: number;
  h: number;
}

const SMALLEST = 120;

/** The element's inner size in points, at least 120 each way, followed through resizes. */
export function useAreaSize(box: MutableRef<HTMLElement | null>): Area {
  const [area, setArea] = useState<Area>({ w: 800, h: 600 });
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const measure = () => {
      const w = Math.max(SMALLEST, el.clientWidth);
      const h = Math.max(SMALLEST, el.clientHeight);
      setArea((a) => (a.w === w && a.h === h ? a : { w, h }));
    };
    measure();
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);
  return area;
}

/** The screen's pixel ratio, followed when the window moves to another screen or the page is zoomed. */
export function usePixelRatio(): number {
  const [ratio, setRatio] = useState(window.devicePixelRatio || 1);
  useEffect(() => {
    const q = window.matchMedia(`(resolution: ${ratio}dppx)`);
    const changed = () => setRatio(window.devicePixelRatio || 1);
    q.addEventListener("change", changed);
    return () => q.removeEventListener("change", changed);
  }, [ratio]);
  return ratio;
}
