// Questions in the program's own window rather than the system's: a box
// over the page with a heading, a paragraph and a row of buttons. While it
// is open every key stops here, so nothing behind it acts on them.
import { signal } from "@preact/signals";
import { useLayoutEffect, useRef } from "preact/hooks";
import { Tx } from "../i18n/tx";

export interface QuestionButton<T> {
  label: string;
  value: T;
  /** "p" for the preferred button, "dg" for a dangerous one; both may be combined. */
  kind?: string;
}

export interface QuestionOptions<T> {
  title?: string;
  msg?: string;
  buttons: QuestionButton<T>[];
  /** What Escape answers. */
  cancel: T;
}

interface Open {
  options: QuestionOptions<unknown>;
  answer: (v: unknown) => void;
  /** A question with a text field starts with this text in it. */
  field?: string;
}

const open = signal<Open | null>(null);
const waiting: Open[] = [];

function next(): void {
  open.value = waiting.shift() ?? null;
}

function enqueue<T>(options: QuestionOptions<T>, field?: string): Promise<T> {
  return new Promise<T>((resolve) => {
    const q: Open = {
      options: options as QuestionOptions<unknown>,
      field,
      answer: (v) => {
        next();
        resolve(v as T);
      },
    };
    // One question at a time: a second waits for the first to be answered.
    if (open.value) waiting.push(q);
    else open.value = q;
  });
}

/** Shows a question; answers the chosen button's value (Escape: `cancel`). */
export function askQuestion<T>(options: QuestionOptions<T>): Promise<T> {
  return enqueue(options);
}

// The text field's answer travels as the value of the OK button; Cancel and
// Escape answer this mark instead.
const NO_TEXT = Symbol("no text");

/** Asks for a text: the trimmed text, or null when cancelled. */
export async function prompt(o: { title?: string; msg?: string; value?: string; ok?: string }): Promise<string | null> {
  const got = await enqueue<unknown>(
    {
      title: o.title,
      msg: o.msg,
      cancel: NO_TEXT,
      buttons: [
        { label: Tx("Cancel"), value: NO_TEXT },
        { label: o.ok ?? Tx("OK"), value: "", kind: "p" },
      ],
    },
    o.value ?? "",
  );
  return typeof got === "string" ? got.trim() : null;
}

/**
 * A yes-or-no question in one text: up to its first question mark (within
 * the first 160 characters) is the heading, the rest the message.
 */
export function confirm(m: string, ok = "OK", danger = false): Promise<boolean> {
  const q = m.indexOf("?");
  const split = q >= 0 && q < 160;
  return askQuestion({
    title: split ? m.slice(0, q + 1) : Tx("Quirefold"),
    msg: split ? m.slice(q + 1).trim() || undefined : m,
    cancel: false,
    buttons: [
      { label: Tx("Cancel"), value: false },
      { label: ok === "OK" ? Tx("OK") : ok, value: true, kind: danger ? "p dgp" : "p" },
    ],
  });
}

/** A question with a destructive button and "Cancel"; true when the user confirmed. */
export function ask(o: { title: string; message?: string; button: string }): Promise<boolean> {
  return askQuestion({
    title: o.title,
    msg: o.message,
    cancel: false,
    buttons: [
      { label: Tx("Cancel"), value: false },
      { label: o.button, value: true, kind: "p dgp" },
    ],
  });
}

/** A message with one "OK" button, in place of the browser's alert. */
export function alertMessage(message: string, title?: string): Promise<void> {
  return askQuestion({
    title,
    msg: message,
    cancel: undefined,
    buttons: [{ label: Tx("OK"), value: undefined, kind: "p" }],
  });
}

const preferred = (b: QuestionButton<unknown>) => (b.kind ?? "").split(/\s+/).includes("p");

export function QuestionHost() {
  const q = open.value;
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const hasField = q?.field !== undefined;
  // With a text field, the preferred button answers the field's text.
  const press = (i: number) => {
    if (!q) return;
    const b = q.options.buttons[i];
    if (hasField && preferred(b)) {
      const text = input.current?.value.trim() ?? "";
      if (text === "") {
        input.current?.focus();
        return;
      }
      q.answer(text);
    } else {
      q.answer(b.value);
    }
  };
  // Installed as the box is put in place, so that no key slips past before it.
  useLayoutEffect(() => {
    if (!q) return;
    const before = document.activeElement as HTMLElement | null;
    const buttons = () => Array.from(box.current?.querySelectorAll<HTMLButtonElement>(".zqr button") ?? []);
    const first = buttons();
    const pi = q.options.buttons.findIndex(preferred);
    if (input.current) {
      input.current.focus();
      input.current.select();
    } else {
      (pi >= 0 ? first[pi] : first[first.length - 1])?.focus();
    }
    const onKey = (e: KeyboardEvent) => {
      e.stopPropagation();
      if (e.key === "Escape") {
        e.preventDefault();
        if (e.type === "keydown") q.answer(q.options.cancel);
      } else if (e.key === "Enter") {
        e.preventDefault();
        if (e.type !== "keydown") return;
        const all = buttons();
        const focused = all.indexOf(document.activeElement as HTMLButtonElement);
        const i = focused >= 0 ? focused : pi;
        if (i >= 0) press(i);
      } else if ((e.key === " " || e.code === "Space") && e.target !== input.current) {
        // Space may still be held from moving the sheet, and must never press
        // a Delete button before the question has been read.
        e.preventDefault();
      }
    };
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("keyup", onKey, true);
    window.addEventListener("keypress", onKey, true);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("keyup", onKey, true);
      window.removeEventListener("keypress", onKey, true);
      before?.focus?.();
    };
  }, [q]);
  if (!q) return null;
  const { title, msg, buttons } = q.options;
  return (
    <div
      class="zq"
      onPointerDown={(e) => {
        if (e.target !== e.currentTarget) return;
        e.preventDefault();
        const b = box.current;
        if (!b) return;
        // Restart the shake even when one is still running.
        b.classList.remove("shake");
        void b.offsetWidth;
        b.classList.add("shake");
      }}
    >
      <div class="zqb" role="alertdialog" aria-modal="true" aria-label={title ?? msg} ref={box}>
        {title && <h2>{title}</h2>}
        {msg && <p style={{ whiteSpace: "pre-line" }}>{msg}</p>}
        {hasField && (
          <input
            ref={input}
            class="zqi"
            type="text"
            value={q.field}
            autocapitalize="sentences"
            spellcheck={false}
            autocomplete="off"
          />
        )}
        <div class="zqr">
          {buttons.map((b, i) => (
            <button type="button" key={i} class={b.kind ?? ""} onClick={() => press(i)}>
              {b.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
