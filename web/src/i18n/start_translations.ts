// The first thing the page does: choose the language, load its table,
// translate the static markup. The engine comes later and is handed the same
// table once it is loaded.
import { dispatch } from "../api/actions";
import { chooseLanguage, LANG, Tx, TxDom, useTranslations } from "./tx";

declare global {
  interface Window {
    /** Texts this run asked for that the table lacks (testing builds only). */
    __QZ_TX_MISS__?: Set<string>;
  }
}

let loaded: Record<string, unknown> | null = null;

// The settings are read raw here: they are cleaned later, by the engine, and
// only the language is needed before anything else runs.
function storedLang(): unknown {
  try {
    const v = JSON.parse(localStorage.getItem("qz") ?? "null") as unknown;
    return v && typeof v === "object" && !Array.isArray(v) ? (v as { lang?: unknown }).lang : undefined;
  } catch {
    return undefined;
  }
}

async function fetchTable(lang: string): Promise<Record<string, unknown> | null> {
  try {
    const r = await fetch(`i18n/${lang}.json`);
    if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
    const v = (await r.json()) as unknown;
    if (!v || typeof v !== "object" || Array.isArray(v)) throw new Error("not a table");
    return v as Record<string, unknown>;
  } catch (e) {
    // Without its table the interface stays in English; nothing else fails.
    console.warn(`The ${lang} language table could not be loaded:`, e);
    return null;
  }
}

/** Chooses the language, loads its table and translates the page's static text. */
export async function startTranslations(): Promise<void> {
  const lang = chooseLanguage(storedLang(), navigator.languages?.length ? navigator.languages : [navigator.language]);
  document.documentElement.lang = lang;
  loaded = lang === "en" ? null : await fetchTable(lang);
  useTranslations(lang, loaded);
  TxDom(document.body);
  if (window.__QZ_TESTING__) window.__QZ_TX_MISS__ = Tx.miss;
}

/** Hands this run's table to the engine; call it once the engine is loaded. */
export function engineTranslations(): void {
  // English needs no table, and the engine starts in English.
  if (!loaded) return;
  try {
    dispatch({ a: "tx.use", lang: LANG, table: loaded });
  } catch (e) {
    // The engine's own texts then stay English; the page goes on.
    console.warn("The engine refused the language table:", e);
  }
}
