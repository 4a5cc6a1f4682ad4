// The texts the page asks Tx for, read from its sources: every literal
// Tx("…") and Tx`…` (a template's key built as Tx builds it), and the
// translation layer itself bundled for node, so that tests run the real code.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import * as esbuild from "esbuild";
import ts from "typescript";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

function sourceFiles(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...sourceFiles(p));
    else if (/\.tsx?$/.test(e.name) && !/\.d\.ts$/.test(e.name)) out.push(p);
  }
  return out;
}

function templateKey(t) {
  if (ts.isNoSubstitutionTemplateLiteral(t)) return t.text;
  let key = t.head.text;
  t.templateSpans.forEach((span, i) => (key += `{${i}}` + span.literal.text));
  return key;
}

/** Every literal text the page passes to Tx: [{text, where}] in source order. */
export function pageTexts(dir = path.join(root, "web/src")) {
  const found = [];
  for (const file of sourceFiles(dir)) {
    const text = fs.readFileSync(file, "utf8");
    const kind = file.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
    const src = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, kind);
    const where = (node) => {
      const { line } = src.getLineAndCharacterOfPosition(node.getStart(src));
      return `${path.relative(root, file)}:${line + 1}`;
    };
    const isTx = (e) => ts.isIdentifier(e) && e.text === "Tx";
    // A literal, or either literal branch of a condition (Tx(on ? "Hide" : "Show")).
    const literals = (a) => {
      if (ts.isStringLiteral(a) || ts.isNoSubstitutionTemplateLiteral(a)) return [a];
      if (ts.isParenthesizedExpression(a)) return literals(a.expression);
      if (ts.isConditionalExpression(a)) return [...literals(a.whenTrue), ...literals(a.whenFalse)];
      return [];
    };
    const visit = (node) => {
      if (ts.isCallExpression(node) && isTx(node.expression) && node.arguments.length > 0) {
        for (const a of literals(node.arguments[0])) found.push({ text: a.text, where: where(a) });
      } else if (ts.isTaggedTemplateExpression(node) && isTx(node.tag)) {
        found.push({ text: templateKey(node.template), where: where(node) });
      }
      ts.forEachChild(node, visit);
    };
    visit(src);
  }
  return found;
}

const ENTITIES = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'", nbsp: "\u00a0", hellip: "…" };
const decode = (s) =>
  s.replace(/&(#x[0-9a-f]+|#\d+|\w+);/gi, (whole, e) =>
    e[0] === "#"
      ? String.fromCodePoint(e[1] === "x" || e[1] === "X" ? parseInt(e.slice(2), 16) : Number(e.slice(1)))
      : (ENTITIES[e.toLowerCase()] ?? whole),
  );

/** The static texts of the start-up page that TxDom translates: body text and title/placeholder attributes. */
export function markupTexts(file = path.join(root, "web/index.html")) {
  const html = fs.readFileSync(file, "utf8");
  const body = (html.match(/<body[^>]*>([\s\S]*)<\/body>/i) ?? ["", ""])[1]
    .replace(/<(script|style)\b[\s\S]*?<\/\1>/gi, "")
    .replace(/<!--[\s\S]*?-->/g, "");
  const where = `${path.relative(root, file)}`;
  const found = [];
  for (const m of body.matchAll(/\b(?:title|placeholder)\s*=\s*("([^"]*)"|'([^']*)')/gi)) {
    found.push({ text: decode(m[2] ?? m[3]), where });
  }
  for (const m of body.replace(/<[^>]*>/g, "\u0000").split("\u0000")) {
    if (m.trim()) found.push({ text: decode(m), where });
  }
  return found;
}

export const readJson = (p) => JSON.parse(fs.readFileSync(path.join(root, p), "utf8"));

/** The page's translation layer, bundled for node (it touches no DOM until TxDom is called). */
export async function loadTx() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qf-tx-"));
  const out = path.join(dir, "tx.mjs");
  await esbuild.build({
    entryPoints: [path.join(root, "web/src/i18n/tx.ts")],
    outfile: out,
    bundle: true,
    format: "esm",
    platform: "node",
    logLevel: "warning",
  });
  try {
    return await import(pathToFileURL(out).href);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/** The same layer bundled as a classic script for a browser page, as the global `qfTx`. */
export async function txScript() {
  const r = await esbuild.build({
    entryPoints: [path.join(root, "web/src/i18n/tx.ts")],
    write: false,
    bundle: true,
    format: "iife",
    globalName: "qfTx",
    platform: "browser",
    logLevel: "warning",
  });
  return r.outputFiles[0].text;
}
