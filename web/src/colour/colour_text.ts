// A colour as the program writes it: "#" and six lower-case hexadecimal
// digits, each channel rounded and kept within 0 … 255.
export function colourText(r: number, g: number, b: number): string {
  const hex = (v: number) => Math.round(Math.min(255, Math.max(0, v))).toString(16).padStart(2, "0");
  return `#${hex(r)}${hex(g)}${hex(b)}`;
}
