// Handing a finished document to the host's printing and sharing. The bytes
// travel as the body; the rest as x-… headers, percent-encoded, since a
// header carries only printable ASCII. In a browser (serve mode) no host
// dialog can reach the user, so the browser's own print and download stand in.
import { isHttp, qzRaw } from "./qz";

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

const NO_RECT: Rect = { x: 0, y: 0, w: 0, h: 0 };

/** A button's rectangle on the page, or zeros when there is none or it has no width. */
export function rectOf(el: Element | null | undefined): Rect {
  const r = el?.getBoundingClientRect();
  if (!r || !(r.width > 0)) return NO_RECT;
  return { x: r.left, y: r.top, w: r.width, h: r.height };
}

const num = (v: number) => encodeURIComponent(String(v));

export interface PrintOptions {
  /** The job's name: the bare stem. */
  name: string;
  /** The first page's width and height in points. */
  w: number;
  h: number;
  duplex: boolean;
  rect: Rect;
}

/** Opens the print dialog for the PDF; in a browser, the browser's print of it. */
export async function print(bytes: Uint8Array, o: PrintOptions): Promise<void> {
  if (isHttp()) {
    browserPrint(bytes);
    return;
  }
  await qzRaw("qz_print", bytes as BufferSource, {
    "x-name": encodeURIComponent(o.name),
    "x-w": num(o.w),
    "x-h": num(o.h),
    "x-x": num(o.rect.x),
    "x-y": num(o.rect.y),
    "x-rw": num(o.rect.w),
    "x-rh": num(o.rect.h),
    "x-duplex": o.duplex ? "1" : "0",
    "x-dry": "0",
  });
}

export interface ShareOptions {
  /** The file's name with its extension. */
  name: string;
  rect: Rect;
  duplex: boolean;
  /** The file's media type, for the browser's download. */
  type: string;
}

/** Writes the file for sharing and shows the sharing menu at the button; in a browser, offers the download. */
export async function share(bytes: Uint8Array, o: ShareOptions): Promise<void> {
  if (isHttp()) {
    download(bytes, o.name, o.type);
    return;
  }
  await qzRaw("qz_share", bytes as BufferSource, {
    "x-name": encodeURIComponent(o.name),
    "x-x": num(o.rect.x),
    "x-y": num(o.rect.y),
    "x-w": num(o.rect.w),
    "x-h": num(o.rect.h),
    "x-duplex": o.duplex ? "1" : "0",
    "x-dry": "0",
  });
}

// The object URL must outlive the print dialog, which the page cannot see
// close; the frame and URL of the previous print go when the next begins.
let printing: { frame: HTMLIFrameElement; url: string } | null = null;

function browserPrint(bytes: Uint8Array): void {
  if (printing) {
    printing.frame.remove();
    URL.revokeObjectURL(printing.url);
  }
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: "application/pdf" }));
  const frame = document.createElement("iframe");
  frame.className = "print-frame";
  frame.setAttribute("aria-hidden", "true");
  frame.onload = () => frame.contentWindow?.print();
  frame.src = url;
  document.body.append(frame);
  printing = { frame, url };
}

function download(bytes: Uint8Array, name: string, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  a.click();
  // The click has started the download by the next turn; the URL is no longer needed.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
