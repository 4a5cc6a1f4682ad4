// The one place that talks to the host. Commands are POSTs to /qz/<name>
// (relative, so they work both under the window's own scheme and under
// `quirefold serve`); the host talks back only through DOM events.

import { Tx } from "../i18n/tx";
import { saveFirst } from "./leaving";

type Json = unknown;

export const isHttp = () => window.__QZ_TRANSPORT__ === "http";

function headersFor(extra: Record<string, string>, type: string): Headers {
  const h = new Headers(extra);
  h.set("content-type", type);
  if (isHttp() && window.__QZ_TOKEN__) h.set("x-qz-token", window.__QZ_TOKEN__);
  return h;
}

// File-system refusals keep their kind as the error's name, so callers can
// tell a missing file from a refused one; the message is the reader's.
function hostError(text: string): Error {
  const m = text.match(/^(NotFoundError|NotAllowedError):\s*([\s\S]*)$/);
  if (!m) return new Error(text);
  const opening =
    m[1] === "NotFoundError"
      ? Tx("The file or folder was not found: ")
      : Tx("The system did not allow access to ");
  const e = new Error(opening + m[2].trim());
  e.name = m[1];
  return e;
}

async function answerOf(r: Response): Promise<Json> {
  if (!r.ok) {
    const text = await r.text().catch(() => "");
    throw hostError(text || `${r.status} ${r.statusText}`);
  }
  const type = (r.headers.get("content-type") || "").toLowerCase();
  if (type.startsWith("application/json")) return r.json();
  if (type.startsWith("application/octet-stream")) return r.arrayBuffer();
  const text = await r.text();
  return text === "" ? null : text;
}

/** Calls a host command with named arguments; answers JSON or an ArrayBuffer. */
export async function qz<T = Json>(name: string, args: object = {}): Promise<T> {
  const r = await fetch(`/qz/${encodeURIComponent(name)}`, {
    method: "POST",
    headers: headersFor({}, "application/json"),
    body: JSON.stringify(args),
  });
  return (await answerOf(r)) as T;
}

/** Calls a host command that carries raw bytes; its arguments travel in x-… headers. */
export async function qzRaw<T = Json>(
  name: string,
  bytes: BufferSource | Blob,
  headers: Record<string, string> = {},
): Promise<T> {
  // WebKitGTK crashes reading a Blob's body through a custom scheme's
  // request: the window's transport sends the bytes themselves.
  const body = !isHttp() && bytes instanceof Blob ? await bytes.arrayBuffer() : bytes;
  const r = await fetch(`/qz/${encodeURIComponent(name)}`, {
    method: "POST",
    headers: headersFor(headers, "application/octet-stream"),
    body,
  });
  return (await answerOf(r)) as T;
}

/** Listens for one of the host's events; answers a function that stops listening. */
export function onHostEvent<T = Json>(name: string, fn: (detail: T) => void): () => void {
  const h = (e: Event) => fn((e as CustomEvent<T>).detail);
  window.addEventListener(name, h);
  return () => window.removeEventListener(name, h);
}

let events: EventSource | null = null;
const relayed = new Set<string>();

// In a browser the host cannot run script in the page, so its events come
// over one server-sent-events stream and are re-dispatched as DOM events:
// the rest of the page never knows which transport it is on.
function relay(name: string) {
  if (!isHttp() || relayed.has(name)) return;
  if (!events) events = new EventSource("/qz/events");
  relayed.add(name);
  events.addEventListener(name, (e) => {
    const data = (e as MessageEvent<string>).data;
    let detail: unknown = data;
    try {
      detail = data === "" ? null : JSON.parse(data);
    } catch {
      /* a plain text payload stays text */
    }
    window.dispatchEvent(new CustomEvent(name, { detail }));
  });
}

export interface HostHooks {
  /** A path is waiting to be opened. */
  open(path: string): void;
  /** The window is about to close. */
  close(): void;
  /** A menu item was chosen. */
  menu(id: string): void;
}

function pendingPaths(answer: unknown): string[] {
  if (Array.isArray(answer)) return answer.map(String);
  if (answer && typeof answer === "object") {
    const paths = (answer as { paths?: unknown }).paths;
    if (Array.isArray(paths)) return paths.map(String);
  }
  return [];
}

/** Wires the host's events to the page; pulls the waiting paths once now. */
export function startPlatform(hooks: HostHooks): void {
  for (const name of ["qz-open", "qz-menu", "qz-close"]) relay(name);
  const pull = () =>
    qz("qz_pending").then(
      (a) => pendingPaths(a).forEach((p) => hooks.open(p)),
      (e: unknown) => console.warn("qz_pending:", e),
    );
  onHostEvent("qz-open", pull);
  // Closing the window is leaving too: the open zines are saved first, and
  // a save that failed and was not waved through keeps the window open.
  onHostEvent("qz-close", () => {
    void saveFirst(null, "Quit").then((go) => go && hooks.close());
  });
  onHostEvent<unknown>("qz-menu", (id) => hooks.menu(String(id)));
  void pull();
}

export interface BuildRecord {
  version?: string;
  build?: string;
  commit?: string;
  dirty?: boolean;
  date?: string;
  debug?: boolean;
}

let buildAsked: Promise<BuildRecord | null> | null = null;

/** The host's build record, asked once per page; null when the host cannot say. */
export function build(): Promise<BuildRecord | null> {
  if (!buildAsked) {
    buildAsked = qz<BuildRecord>("qz_build").then(
      (b) => (b && typeof b === "object" ? b : null),
      (e: unknown) => {
        console.warn("qz_build:", e);
        return null;
      },
    );
  }
  return buildAsked;
}

/** "0.1.0 (12+)"; the long form adds the commit, the date and whether it is a debug build. */
export function buildText(b: BuildRecord | null, long = false): string {
  if (!b) return "";
  let text = `${b.version ?? ""} (${b.build ?? ""}${b.dirty ? "+" : ""})`;
  if (long) {
    const dot = " · ";
    text += dot + (b.commit ?? "");
    if (b.date) text += dot + b.date;
    if (b.debug) text += dot + Tx("debug build");
  }
  return text;
}

/** Restarts the program; in a browser, where the host cannot, the page is loaded again. */
export async function relaunch(): Promise<void> {
  if (!(await saveFirst(null, "Restart"))) return;
  if (isHttp()) {
    location.reload();
    return;
  }
  await qz("qz_relaunch");
}
