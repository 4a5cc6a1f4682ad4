// Builds the page into build/web: the bundle, the static files, the engine
// and the 36 type faces with their catalogue, @font-face sheet and licences.
// Run from anywhere; `make build` runs it after the WebAssembly engine.
import * as esbuild from "esbuild";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const out = path.resolve(root, process.env.QF_WEB_OUT || "build/web");
const release = process.env.QF_RELEASE === "1";
const wasmDir = path.resolve(root, process.env.QF_WASM_DIR || "build/wasm/engine");
const require = createRequire(path.join(root, "package.json"));

// The type-face catalogue, in its order. Each comes from the variable package
// when npm has one (one file for all weights), else from the static one.
const FAMILIES = [
  "Fraunces", "Bricolage Grotesque", "Instrument Serif", "Syne", "Space Grotesk", "Space Mono",
  "Geist", "Instrument Sans", "Newsreader", "Young Serif", "Gloock", "Unbounded",
  "Familjen Grotesk", "Caprasimo", "DM Serif Display", "Gabarito", "Inter", "Jost",
  "EB Garamond", "Libre Baskerville", "Bodoni Moda", "Tinos", "Libre Caslon Text", "Cabin",
  "Playfair Display", "Marcellus", "Open Sans", "Archivo", "Nunito Sans", "Zilla Slab",
  "Courier Prime", "Abril Fatface", "Cormorant Garamond", "Yeseva One", "Shrikhand",
  "Fredericka the Great",
];

class BuildError extends Error {}

const slugOf = (family) => family.toLowerCase().replace(/ +/g, "-");

function packageDir(name) {
  try {
    return path.dirname(require.resolve(`${name}/package.json`));
  } catch {
    return null;
  }
}

function fontSource(family) {
  const slug = slugOf(family);
  const vdir = packageDir(`@fontsource-variable/${slug}`);
  if (vdir) {
    const file = path.join(vdir, "files", `${slug}-latin-wght-normal.woff2`);
    if (!fs.existsSync(file)) throw new BuildError(`${family}: ${file} is missing`);
    const meta = JSON.parse(fs.readFileSync(path.join(vdir, "metadata.json"), "utf8"));
    const w = meta.variable && meta.variable.wght;
    const weights = w ? [Number(w.min), Number(w.max)] : [400, 400];
    return { family, slug, dir: vdir, file, variable: true, weights };
  }
  const sdir = packageDir(`@fontsource/${slug}`);
  if (!sdir) {
    throw new BuildError(
      `the type face ${family} is not installed: neither @fontsource-variable/${slug} nor ` +
        `@fontsource/${slug} is in node_modules (run npm ci)`,
    );
  }
  const files = path.join(sdir, "files");
  let file = path.join(files, `${slug}-latin-400-normal.woff2`);
  let weight = 400;
  if (!fs.existsSync(file)) {
    const only = fs
      .readdirSync(files)
      .map((n) => n.match(new RegExp(`^${slug}-latin-(\\d+)-normal\\.woff2$`)))
      .filter(Boolean);
    if (only.length === 0) throw new BuildError(`${family}: no latin woff2 file in ${files}`);
    file = path.join(files, only[0][0]);
    weight = Number(only[0][1]);
  }
  return { family, slug, dir: sdir, file, variable: false, weights: [weight, weight] };
}

// Copies only when the target differs, so that a rebuild leaves the host's
// asset table alone unless something really changed.
let changedAny = false;

// Compares contents, not times: two builds of the engine can share a size
// and a time, and a stale .wasm beside a new .mjs breaks the page.
function copyIfChanged(from, to) {
  const bytes = fs.readFileSync(from);
  try {
    if (fs.statSync(to).size === bytes.length && fs.readFileSync(to).equals(bytes)) return false;
  } catch {
    /* not there yet */
  }
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.writeFileSync(to, bytes);
  changedAny = true;
  return true;
}

function writeIfChanged(to, text) {
  try {
    if (fs.readFileSync(to, "utf8") === text) return false;
  } catch {
    /* not there yet */
  }
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.writeFileSync(to, text);
  changedAny = true;
  return true;
}

function buildFonts() {
  const fonts = FAMILIES.map(fontSource);
  const dir = path.join(out, "fonts");
  for (const f of fonts) copyIfChanged(f.file, path.join(dir, `${f.slug}.woff2`));
  const list = fonts.map((f) => ({
    family: f.family,
    file: `${f.slug}.woff2`,
    variable: f.variable,
    weights: f.weights,
  }));
  writeIfChanged(path.join(dir, "fonts.json"), `[\n${list.map((f) => JSON.stringify(f)).join(",\n")}\n]\n`);

  const css = fonts
    .map((f) => {
      const weight = f.variable ? `${f.weights[0]} ${f.weights[1]}` : `${f.weights[0]}`;
      return (
        `@font-face{font-family:"${f.family}";font-style:normal;font-display:swap;` +
        `font-weight:${weight};src:url("fonts/${f.slug}.woff2") format("woff2");}`
      );
    })
    .join("\n");
  writeIfChanged(path.join(out, "fonts.css"), css + "\n");

  const licences = fonts.map((f) => {
    const file = path.join(f.dir, "LICENSE");
    if (!fs.existsSync(file)) throw new BuildError(`${f.family}: no LICENSE file in ${f.dir}`);
    const text = fs.readFileSync(file, "utf8").replace(/\r\n/g, "\n").trim();
    const rule = "=".repeat(f.family.length);
    return `${f.family}\n${rule}\n\n${text}\n`;
  });
  writeIfChanged(
    path.join(dir, "LICENSES.txt"),
    "Type faces shipped with Quirefold and their licences\n\n" + licences.join("\n\n"),
  );
}

function copyStatic() {
  copyIfChanged(path.join(root, "web/index.html"), path.join(out, "index.html"));
  const styles = path.join(root, "web/styles");
  for (const n of fs.readdirSync(styles).filter((n) => n.endsWith(".css"))) {
    copyIfChanged(path.join(styles, n), path.join(out, "styles", n));
  }
  // The language tables live with the engine, which reads them too; the page
  // fetches them from i18n/ beside itself.
  const tables = path.join(root, "engine/i18n");
  for (const n of fs.readdirSync(tables).filter((n) => n.endsWith(".json"))) {
    copyIfChanged(path.join(tables, n), path.join(out, "i18n", n));
  }
}

function copyEngine() {
  for (const n of ["quirefold-engine.mjs", "quirefold-engine.wasm"]) {
    const from = path.join(wasmDir, n);
    if (!fs.existsSync(from)) {
      throw new BuildError(`the engine is not built: ${from} is missing (build the wasm preset first)`);
    }
    copyIfChanged(from, path.join(out, "engine", n));
  }
}

// The HEIF decoder and the PDF page renderer (with its worker) are large and
// rarely needed, so the page loads them from lib/ on first use.
const LIBS = [
  ["libheif-js", "libheif-wasm/libheif-bundle.mjs", "libheif.mjs"],
  ["libheif-js", "libheif-wasm/LICENSE", "libheif.LICENSE"],
  ["pdfjs-dist", "legacy/build/pdf.min.mjs", "pdf.min.mjs"],
  ["pdfjs-dist", "legacy/build/pdf.worker.min.mjs", "pdf.worker.min.mjs"],
  ["pdfjs-dist", "LICENSE", "pdf.LICENSE"],
];

function copyLibs() {
  for (const [pkg, file, name] of LIBS) {
    const dir = packageDir(pkg);
    if (!dir) throw new BuildError(`${pkg} is not installed (run npm ci)`);
    const from = path.join(dir, file);
    if (!fs.existsSync(from)) throw new BuildError(`${pkg}: ${from} is missing`);
    copyIfChanged(from, path.join(out, "lib", name));
  }
}

async function bundle() {
  const result = await esbuild.build({
    write: false,
    absWorkingDir: root,
    entryPoints: ["web/src/main.tsx"],
    outfile: path.join(out, "app.js"),
    bundle: true,
    format: "esm",
    target: "es2022",
    platform: "browser",
    jsx: "automatic",
    jsxImportSource: "preact",
    minify: release,
    sourcemap: release ? false : "external",
    // The engine is loaded at run time from beside the bundle, never bundled.
    external: ["./engine/*"],
    logLevel: "warning",
    define: { "process.env.NODE_ENV": release ? '"production"' : '"development"' },
  });
  // The background encoder runs as a worker of its own, beside the bundle.
  const worker = await esbuild.build({
    write: false,
    absWorkingDir: root,
    entryPoints: ["web/src/pictures/encoder_worker.ts"],
    outfile: path.join(out, "encoder_worker.js"),
    bundle: true,
    format: "esm",
    target: "es2022",
    platform: "browser",
    minify: release,
    sourcemap: release ? false : "external",
    logLevel: "warning",
  });
  let changed = false;
  for (const f of [...result.outputFiles, ...worker.outputFiles]) changed = writeIfChanged(f.path, f.text) || changed;
  // A release build carries no map; drop one left by a testing build.
  if (release) {
    fs.rmSync(path.join(out, "app.js.map"), { force: true });
    fs.rmSync(path.join(out, "encoder_worker.js.map"), { force: true });
  }
  return changed;
}

try {
  fs.mkdirSync(out, { recursive: true });
  buildFonts();
  copyStatic();
  copyEngine();
  copyLibs();
  await bundle();
  // Last, so that the host's asset table sees a finished tree; left alone
  // when nothing changed, so that the native build has nothing to redo.
  const stamp = path.join(out, ".stamp");
  if (changedAny || !fs.existsSync(stamp)) fs.writeFileSync(stamp, `${Date.now()}\n`);
} catch (e) {
  if (e instanceof BuildError) {
    console.error(`web/build.mjs: ${e.message}`);
    process.exit(1);
  }
  throw e;
}
