// Every text the page shows goes through Tx. The English text written in the
// code is the key; the table of this run's language maps it to the
// translation. The engine and the host read the same table, by the same rules.

/** The offered languages: code → the language's own name. */
export const LANGS: Readonly<Record<string, string>> = { en: "English", fr: "Français" };

/** The interface language of this run, fixed at start-up. */
export let LANG = "en";

let table: Map<string, string> | null = null;

// ASCII white space only, as the engine trims: a no-break space is text.
const AROUND = /^([ \t\n\r\f\v]*)([\s\S]*?)([ \t\n\r\f\v]*)$/;
const PLACEHOLDER = /\{(\d{1,6})\}/g;

/** True when the text has two ASCII letters in a row: only such texts are words to translate. */
export function txHasWords(text: string): boolean {
  return /[A-Za-z]{2}/.test(text);
}

/** The key of a tagged template: its literal parts joined by {0}, {1}, … */
export function txKey(parts: readonly string[]): string {
  let key = parts[0] ?? "";
  for (let i = 1; i < parts.length; i++) key += `{${i - 1}}` + parts[i];
  return key;
}

function translate(key: string): string {
  if (!table || table.size === 0) return key;
  const [, lead, core, trail] = AROUND.exec(key) as RegExpExecArray;
  if (core === "") return key;
  const found = table.get(core);
  if (found !== undefined) return lead + found + trail;
  if (LANG !== "en" && txHasWords(core)) Tx.miss.add(core);
  return key;
}

function fill(text: string, args: readonly unknown[]): string {
  return text.replace(PLACEHOLDER, (_whole, n: string) => {
    const v = args[Number(n)];
    return v === null || v === undefined ? "" : String(v);
  });
}

/**
 * The text in the interface language: `Tx("Settings")`, or a tagged template
 * `` Tx`${name} copy ${n}` `` (key "{0} copy {1}"), or a key with its values
 * `Tx("{0} copy {1}", name, n)`. Placeholders of a plain text stay as written.
 */
export function Tx(en: string | TemplateStringsArray, ...args: unknown[]): string {
  if (typeof en === "string") return args.length ? fill(translate(en), args) : translate(en);
  return fill(translate(txKey(en)), args);
}
/** English texts asked for in this run that the table lacks (diagnostics). */
Tx.miss = new Set<string>();

/** Sets this run's language and its table (none: English throughout). */
export function useTranslations(lang: string, entries: Record<string, unknown> | null): void {
  LANG = lang;
  table = new Map();
  if (entries) {
    for (const [en, fr] of Object.entries(entries)) {
      const core = (AROUND.exec(en) as RegExpExecArray)[2];
      if (typeof fr === "string") table.set(core, fr);
    }
  }
  Tx.miss.clear();
}

/**
 * The language of this run: the stored setting when it names an offered
 * language ("auto" does not), else the first preferred language of the
 * system whose first two letters name one, else English.
 */
export function chooseLanguage(storedLang: unknown, navigatorLanguages: readonly string[] | undefined): string {
  const offered = (code: string) => Object.prototype.hasOwnProperty.call(LANGS, code);
  if (typeof storedLang === "string" && offered(storedLang)) return storedLang;
  for (const tag of navigatorLanguages ?? []) {
    const code = String(tag).slice(0, 2).toLowerCase();
    if (offered(code)) return code;
  }
  return "en";
}

/**
 * Translates the static text under root once: its text nodes (not inside
 * scripts and styles) and the title and placeholder attributes.
 */
export function TxDom(root: Element): void {
  if (LANG === "en") return;
  const doc = root.ownerDocument;
  const walker = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const text = n as Text;
    if (text.parentElement?.closest("script, style")) continue;
    if (!txHasWords(text.data)) continue;
    const translated = Tx(text.data);
    if (translated !== text.data) text.data = translated;
  }
  const withAttrs = [root, ...root.querySelectorAll("[title], [placeholder]")];
  for (const el of withAttrs) {
    for (const attr of ["title", "placeholder"]) {
      const v = el.getAttribute(attr);
      if (v !== null && txHasWords(v)) el.setAttribute(attr, Tx(v));
    }
  }
}
