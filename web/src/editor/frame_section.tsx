// The Selection section for a frame part.
export function FrameSection(_props: { panel: number; path: string }) {
  return null;
}
