// Fails when the page's modules import each other in a circle: each folder
// of web/src may lean on the ones below it, never back. Reads the import
// graph with TypeScript's own parser, so type-only imports count too (a
// circle of types still ties the modules' meanings together).
// Usage: node tests/web/import_circles.mjs [dir]   (default: web/src)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const src = path.resolve(root, process.argv[2] || "web/src");

function sources(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) return sources(p);
    return /\.tsx?$/.test(e.name) && !e.name.endsWith(".d.ts") ? [p] : [];
  });
}

function resolve(from, specifier) {
  if (!specifier.startsWith(".")) return null;
  const base = path.resolve(path.dirname(from), specifier);
  for (const p of [base, `${base}.ts`, `${base}.tsx`, path.join(base, "index.ts")]) {
    if (fs.existsSync(p) && fs.statSync(p).isFile() && !p.endsWith(".d.ts")) return p;
  }
  return null;
}

function importsOf(file) {
  const text = fs.readFileSync(file, "utf8");
  const found = new Set();
  const visit = (node) => {
    const specifier =
      (ts.isImportDeclaration(node) || ts.isExportDeclaration(node)) && node.moduleSpecifier
        ? node.moduleSpecifier
        : ts.isCallExpression(node) &&
            (node.expression.kind === ts.SyntaxKind.ImportKeyword ||
              (ts.isIdentifier(node.expression) && node.expression.text === "require"))
          ? node.arguments[0]
          : null;
    if (specifier && ts.isStringLiteral(specifier)) {
      const to = resolve(file, specifier.text);
      if (to) found.add(to);
    }
    ts.forEachChild(node, visit);
  };
  visit(ts.createSourceFile(file, text, ts.ScriptTarget.Latest, false));
  return [...found];
}

const graph = new Map(sources(src).map((f) => [f, importsOf(f)]));

// Depth-first search; a grey node met again closes a circle.
const state = new Map();
const trail = [];
const circles = [];
function walk(f) {
  state.set(f, "grey");
  trail.push(f);
  for (const to of graph.get(f) ?? []) {
    if (state.get(to) === "grey") circles.push(trail.slice(trail.indexOf(to)).concat(to));
    else if (!state.has(to)) walk(to);
  }
  trail.pop();
  state.set(f, "black");
}
for (const f of [...graph.keys()].sort()) if (!state.has(f)) walk(f);

if (circles.length) {
  const name = (f) => path.relative(src, f);
  for (const c of circles) console.error("import circle: " + c.map(name).join(" → "));
  process.exit(1);
}
console.log(`${graph.size} modules in ${path.relative(root, src)}, no import circle`);
