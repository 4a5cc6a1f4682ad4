// File and folder handles over the host's file commands, shaped like the
// browser's File System Access handles so that the editor keeps one code
// path. They are plain objects with a path: stored in the object store and
// read back, `revive` makes them work again.
import { Tx } from "../i18n/tx";
import { qz, qzRaw } from "./qz";

export interface Stat {
  size: number;
  mtime: number;
  dir: boolean;
}

export interface Entry extends Stat {
  name: string;
}

const TYPES: Readonly<Record<string, string>> = {
  zine: "application/pdf",
  pdf: "application/pdf",
  json: "application/json",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  png: "image/png",
  webp: "image/webp",
  gif: "image/gif",
  heic: "image/heic",
  heif: "image/heif",
  tif: "image/tiff",
  tiff: "image/tiff",
  avif: "image/avif",
  svg: "image/svg+xml",
  bmp: "image/bmp",
};

/** The content type a file name's extension stands for; empty when unknown. */
export function contentType(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : (TYPES[name.slice(dot + 1).toLowerCase()] ?? "");
}

export function baseName(path: string): string {
  const parts = path.split("/").filter(Boolean);
  return parts.length ? parts[parts.length - 1] : path;
}

/** The folder holding `path`; "/" for a path at the top. */
export function folderOf(path: string): string {
  const i = path.replace(/\/+$/, "").lastIndexOf("/");
  return i <= 0 ? "/" : path.slice(0, i);
}

export function joinPath(folder: string, name: string): string {
  return folder.endsWith("/") ? folder + name : `${folder}/${name}`;
}

/** The text `qz_write` compares with `x-expected-stamp`. */
export function stampOf(s: { size: number; mtime: number }): string {
  return `${Math.trunc(s.size)}-${Math.trunc(s.mtime)}`;
}

/**
 * A file on disk that reads only the bytes asked for, standing in for a
 * browser File: a list entry needs a header, not the whole 60 MB zine.
 */
export class DiskFile {
  readonly path: string;
  readonly name: string;
  readonly size: number;
  readonly lastModified: number;
  readonly type: string;
  webkitRelativePath = "";
  readonly _s: number;
  readonly _e: number;
  readonly _total: number;

  constructor(path: string, total: number, lastModified: number, type = contentType(path), s = 0, e = total) {
    this.path = path;
    this.name = baseName(path);
    this._total = total;
    this._s = s;
    this._e = e;
    this.size = e - s;
    this.lastModified = lastModified;
    this.type = type;
  }

  slice(a = 0, b: number = this.size, type = ""): DiskFile {
    const clamp = (v: number) => Math.min(this.size, Math.max(0, v < 0 ? this.size + v : v));
    const start = clamp(a);
    const end = Math.max(start, clamp(b));
    return new DiskFile(this.path, this._total, this.lastModified, type, this._s + start, this._s + end);
  }

  async arrayBuffer(): Promise<ArrayBuffer> {
    if (this.size <= 0) return new ArrayBuffer(0);
    const whole = this._s === 0 && this._e === this._total;
    const args = whole ? { path: this.path } : { path: this.path, start: this._s, end: this._e };
    const got = await qz<ArrayBuffer | number[]>("qz_read", args);
    return Array.isArray(got) ? new Uint8Array(got).buffer : got;
  }

  async blob(): Promise<Blob> {
    return new Blob([await this.arrayBuffer()], { type: this.type });
  }

  async text(): Promise<string> {
    return new TextDecoder().decode(await this.arrayBuffer());
  }

  stream(): ReadableStream<Uint8Array> {
    let started = false;
    return new ReadableStream<Uint8Array>({
      pull: async (controller) => {
        if (started) return;
        started = true;
        controller.enqueue(new Uint8Array(await this.arrayBuffer()));
        controller.close();
      },
    });
  }
}

/** A disk file's real blob, anything else as it is: for building new blobs from parts. */
export function blobOf<T>(x: T): Promise<Blob | T> | T {
  return x instanceof DiskFile ? x.blob() : x;
}

// "/private/var/…" and "/var/…" can name one file, and names may come in
// either Unicode form.
function samePath(a: string, b: string): boolean {
  if (a === b) return true;
  const norm = (p: string) => p.replace(/^\/private(?=\/var\/)/, "").normalize("NFC");
  return norm(a) === norm(b);
}

type Part = BlobPart | DiskFile;

/** A writer that reaches the disk only at close(), in one safe replace. */
export class DiskWritable {
  private parts: Part[] = [];
  private readonly path: string;
  private readonly stamp?: string;

  constructor(path: string, stamp?: string) {
    this.path = path;
    this.stamp = stamp;
  }

  async write(d: unknown): Promise<void> {
    const v = d && typeof d === "object" && "data" in d ? (d as { data: unknown }).data : d;
    this.parts.push(v as Part);
  }

  async abort(): Promise<void> {
    this.parts = [];
  }

  async close(): Promise<void> {
    const parts = await Promise.all(this.parts.map((p) => blobOf(p)));
    this.parts = [];
    const bytes = new Uint8Array(await new Blob(parts as BlobPart[]).arrayBuffer());
    const headers: Record<string, string> = { "x-path": encodeURIComponent(this.path) };
    if (this.stamp !== undefined) headers["x-expected-stamp"] = this.stamp;
    await qzRaw("qz_write", bytes, headers);
  }
}

abstract class Handle {
  readonly path: string;
  readonly name: string;
  abstract readonly kind: "file" | "directory";

  constructor(path: string) {
    this.path = path;
    this.name = baseName(path);
  }

  async queryPermission(): Promise<PermissionState> {
    return "granted";
  }

  async requestPermission(): Promise<PermissionState> {
    return "granted";
  }

  async isSameEntry(o: unknown): Promise<boolean> {
    const other = o as { kind?: unknown; path?: unknown } | null;
    return !!other && other.kind === this.kind && typeof other.path === "string" && samePath(this.path, other.path);
  }
}

export class FileH extends Handle {
  readonly __qz = "f";
  readonly kind = "file";

  async getFile(): Promise<DiskFile> {
    const s = await qz<Stat>("qz_stat", { path: this.path });
    return new DiskFile(this.path, s.size, s.mtime);
  }

  async createWritable(options?: { expectedStamp?: string }): Promise<DiskWritable> {
    return new DiskWritable(this.path, options?.expectedStamp);
  }
}

function typeMismatch(message: string): Error {
  const e = new Error(message);
  e.name = "TypeMismatchError";
  return e;
}

export class DirH extends Handle {
  readonly __qz = "d";
  readonly kind = "directory";

  constructor(path: string) {
    super(path.replace(/\/+$/, "") || "/");
  }

  private child(name: string): string {
    return joinPath(this.path, name);
  }

  async *entries(): AsyncGenerator<[string, FileH | DirH]> {
    const list = await qz<Entry[]>("qz_list", { path: this.path });
    for (const e of list) {
      const p = this.child(e.name);
      yield [e.name, e.dir ? new DirH(p) : new FileH(p)];
    }
  }

  async *values(): AsyncGenerator<FileH | DirH> {
    for await (const [, h] of this.entries()) yield h;
  }

  async *keys(): AsyncGenerator<string> {
    for await (const [name] of this.entries()) yield name;
  }

  [Symbol.asyncIterator](): AsyncGenerator<[string, FileH | DirH]> {
    return this.entries();
  }

  async getFileHandle(name: string, options?: { create?: boolean }): Promise<FileH> {
    const p = this.child(name);
    // A file that is still to be made comes into being at its first write.
    if (!options?.create) {
      const s = await qz<Stat>("qz_stat", { path: p });
      if (s.dir) throw typeMismatch(name + Tx(" is a folder"));
    }
    return new FileH(p);
  }

  async getDirectoryHandle(name: string, options?: { create?: boolean }): Promise<DirH> {
    const p = this.child(name);
    if (options?.create) {
      await qz("qz_mkdir", { path: p });
    } else {
      const s = await qz<Stat>("qz_stat", { path: p });
      if (!s.dir) throw typeMismatch(name + Tx(" is not a folder"));
    }
    return new DirH(p);
  }

  /** Removes a child; the host allows it only inside the zine store. */
  async removeEntry(name: string): Promise<void> {
    await qz("qz_store_rm", { path: this.child(name) });
  }
}

export const fileHandle = (path: string) => new FileH(path);
export const dirHandle = (path: string) => new DirH(path);

function isPlain(x: unknown): x is Record<string, unknown> {
  if (!x || typeof x !== "object") return false;
  const proto = Object.getPrototypeOf(x) as unknown;
  return proto === Object.prototype || proto === null;
}

/** Turns stored handles (plain objects with `__qz` and a path) back into working ones. */
export function revive<T>(x: T, depth = 0): T {
  if (isPlain(x)) {
    if ((x.__qz === "f" || x.__qz === "d") && typeof x.path === "string") {
      return (x.__qz === "f" ? new FileH(x.path) : new DirH(x.path)) as T;
    }
    const o: Record<string, unknown> = x;
    if (depth < 3) for (const k of Object.keys(o)) o[k] = revive(o[k], depth + 1);
    return x;
  }
  if (Array.isArray(x) && depth < 3) {
    for (let i = 0; i < x.length; i++) x[i] = revive(x[i] as unknown, depth + 1);
  }
  return x;
}
