// The WebAssembly engine, loaded at run time from engine/ beside the bundle.

/** Width of one line of text as the canvas sets it, letter spacing included. */
export type MeasureText = (
  text: string,
  family: string,
  weight: number,
  italic: boolean,
  size: number,
  letterSpacing: number,
) => number;

export interface EngineInstance {
  dispatch(actionJson: string): string;
  view(name: string, argsJson: string): string;
  pointer(eventJson: string): string;
  drawList(requestJson: string, measure: MeasureText | null): string;
  /** The export PDF from {"pages": [{w, h, pw, ph, n}]} and the JPEGs joined; throws the reason when refused. */
  pdf(pagesJson: string, jpegs: Uint8Array): Uint8Array;
  /** Match one style: one photo's small copy measured ({index, w, h, time?} or {kept: id, w, h}). */
  measureLook(requestJson: string, rgba: Uint8Array | Uint8ClampedArray): string;
  /** The .zine project file (see engine/api/engine.h); throws the reason when refused. */
  zineBlob(requestJson: string, bytes: Uint8Array): { answer: string; bytes: Uint8Array };
  /** Reads a .zine held in memory: answer {manifest, photos: [{n}]}, bytes the photos joined. */
  zineRead(file: Uint8Array, full: boolean): { answer: string; bytes: Uint8Array };
  /** The same over range reads: read(offset, length) gives at most length bytes, fewer only at the end. */
  zineReadRanges(
    size: number,
    read: (offset: number, length: number) => Uint8Array,
    full: boolean,
  ): { answer: string; bytes: Uint8Array };
  delete(): void;
}

export interface EngineModule {
  Engine: new () => EngineInstance;
  /** Reads at most the first 262144 bytes. */
  exifDate(head: Uint8Array): number;
  declaredSize(head: Uint8Array): [number, number] | null;
}

declare const createQuirefoldEngine: (options?: object) => Promise<EngineModule>;
export default createQuirefoldEngine;
