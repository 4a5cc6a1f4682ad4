// The photo library window: the user's photos by trip, place, album and
// date, picked and either added to the zine's Pictures through the usual
// intake or poured into a new zine.
import { signal } from "@preact/signals";
import { useEffect, useRef } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { settings } from "../api/settings";
import { busy } from "../editor/busy";
import { takeDroppedFiles } from "../editor/drop_files";
import { closeModal, showModal } from "../editor/modal";
import { openSettings } from "../editor/settings_window";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import * as clock from "../platform/clock";
import {
  type Album,
  type Asset,
  type Found,
  fetchPhoto,
  geocodeFind,
  photoFavourite,
  photoUrl,
  photosAccess,
  photosAlbums,
  photosList,
  photosProgress,
} from "../platform/photos";
import { askPlace, loadPlaceNames, placeName, type PlaceName, startPlaceNames, stopPlaceNames } from "./place_names";
import { type Bound, dayHeading, dayKey, inRange, monthName, type Range, rangeWords, yearRange } from "./photo_dates";

export interface PhotosOptions {
  /** Starts a new zine, named `name` when the user typed none; the photos then go into it. */
  start?: (name: string | null) => Promise<boolean>;
}

interface Trip {
  ids: string[];
  t0: number;
  t1: number;
  lat: number | null;
  lon: number | null;
  cover: string;
}

type ViewKind = "all" | "fav" | "trip" | "album" | "near";

interface Remembered {
  view: ViewKind;
  trip?: number;
  album?: string;
  found?: Found | null;
  range?: Range;
}

interface State {
  phase: "loading" | "denied" | "failed" | "ready";
  message: string;
  photos: Asset[];
  byId: Map<string, Asset>;
  albums: Album[];
  trips: Trip[];
  kind: ViewKind;
  trip: Trip | null;
  album: Album | null;
  found: Found | null;
  range: Range;
  search: string;
  note: string;
  picked: string[];
  shown: number;
  getting: string;
}

const TILE_REQUEST = 320;
const SIDE_THUMB = 96;
const TILES_AT_ONCE = 300;
const FETCHES_AT_ONCE = 3;
const MIN_FOUND_RADIUS = 5000;
const REMEMBER_AFTER_MS = 400;

const blank = (): State => ({
  phase: "loading",
  message: Tx("Opening your Photos library…"),
  photos: [],
  byId: new Map(),
  albums: [],
  trips: [],
  kind: "all",
  trip: null,
  album: null,
  found: null,
  range: { from: null, to: null },
  search: "",
  note: "",
  picked: [],
  shown: TILES_AT_ONCE,
  getting: "",
});

const state = signal<State>(blank());
// Bumped when a trip's name arrives, so its row and the header follow.
const names = signal(0);
let options: PhotosOptions = {};
let anchor: string | null = null;
let rememberTimer: number | null = null;
let generation = 0;

const set = (change: Partial<State>) => (state.value = { ...state.value, ...change });
const photoCount = (n: number) => `${n}${Tx(n === 1 ? " photo" : " photos")}`;
const oldestFirst = () => settings.value.pha === true;
const tileSize = () => (typeof settings.value.phz === "number" ? settings.value.phz : 120);

function tripName(trip: Trip): PlaceName | null | undefined {
  if (trip.lat === null || trip.lon === null) return null;
  return placeName(trip.lat, trip.lon);
}

function tripTitle(trip: Trip): string {
  const n = tripName(trip);
  if (n === undefined) return "…";
  return n ? n.n : Tx("Trip");
}

function ask(trip: Trip): void {
  if (trip.lat !== null && trip.lon !== null) askPlace(trip.lat, trip.lon, () => names.value++);
}

function computeTrips(photos: Asset[]): Trip[] {
  const shots = photos.map((p) => ({ id: p.id, t: p.t, lat: p.lat, lon: p.lon, day: dayKey(p.t) }));
  return view<Trip[]>("photos.trips", { photos: shots });
}

function nearIds(photos: Asset[], f: Found): Set<string> {
  const located = photos.filter((p) => p.lat !== null && p.lon !== null);
  const shots = located.map((p) => ({ id: p.id, t: p.t, lat: p.lat, lon: p.lon, day: 0 }));
  return new Set(view<string[]>("photos.near", { photos: shots, lat: f.lat, lon: f.lon, r: f.r }));
}

/** The photos of the current view, in the order shown. */
function viewPhotos(s: State): Asset[] {
  let list: Asset[];
  if (s.kind === "fav") list = s.photos.filter((p) => p.fav);
  else if (s.kind === "trip" && s.trip) list = s.trip.ids.map((id) => s.byId.get(id)).filter((p): p is Asset => !!p);
  else if (s.kind === "album" && s.album) list = s.album.items.map((a) => s.byId.get(a.id) ?? a);
  else if (s.kind === "near" && s.found) {
    const near = nearIds(s.photos, s.found);
    list = s.photos.filter((p) => near.has(p.id));
  } else list = s.photos.slice();
  list = list.filter((p) => inRange(p.t, s.range));
  list.sort((a, b) => b.t - a.t);
  return oldestFirst() ? list.reverse() : list;
}

function remember(s: State): void {
  clock.cancel(rememberTimer);
  rememberTimer = clock.after(REMEMBER_AFTER_MS, () => {
    rememberTimer = null;
    const v: Remembered = { view: s.kind, found: s.found, range: s.range };
    if (s.trip) v.trip = s.trip.t0;
    if (s.album) v.album = s.album.id;
    void run({ a: "settings.set", k: "phv", v });
  });
}

function choose(change: Partial<State>): void {
  set({ ...change, shown: TILES_AT_ONCE });
  remember(state.value);
}

function restore(s: State): Partial<State> {
  const v = settings.value.phv as Remembered | null | undefined;
  if (!v || typeof v !== "object") return {};
  const bound = (b: unknown): Bound | null => {
    if (!b || typeof b !== "object" || typeof (b as Bound).y !== "number") return null;
    const { y, m, d } = b as Bound;
    return { y, m: typeof m === "number" ? m : null, d: typeof d === "number" ? d : null };
  };
  const range = v.range && typeof v.range === "object" ? { from: bound(v.range.from), to: bound(v.range.to) } : { from: null, to: null };
  const found = v.found ?? null;
  const trip = typeof v.trip === "number" ? s.trips.find((t) => t.t0 === v.trip) : undefined;
  if (trip) return { kind: "trip", trip, range, found };
  const album = typeof v.album === "string" ? s.albums.find((a) => a.id === v.album) : undefined;
  if (album) return { kind: "album", album, range, found };
  if (v.view === "fav" || (v.view === "near" && found)) return { kind: v.view, range, found };
  return { range, found };
}

async function load(): Promise<void> {
  const mine = ++generation;
  let access: string;
  try {
    access = await photosAccess(true);
  } catch {
    access = "";
  }
  if (mine !== generation) return;
  if (access === "denied" || access === "restricted") {
    set({ phase: "denied" });
    return;
  }
  if (access !== "authorized" && access !== "limited") {
    set({ phase: "failed", message: `${Tx("Photos access wasn’t given.")} ${Tx("Open this again to be asked.")}` });
    return;
  }
  await loadPlaceNames();
  // The first build of the index can take a while: its progress shows meanwhile.
  const watch = () => {
    void photosProgress().then((p) => {
      if (mine !== generation || state.value.phase !== "loading") return;
      if (p.running && p.total > 0) set({ message: Tx("Reading your photos… {0} of {1}", p.done, p.total) });
      clock.after(500, watch);
    }, () => undefined);
  };
  clock.after(500, watch);
  let photos: Asset[];
  try {
    photos = await photosList();
  } catch (e) {
    if (mine === generation)
      set({ phase: "failed", message: Tx("Could not read your Photos library: ") + (e instanceof Error ? e.message : String(e)) });
    return;
  }
  const albums = await photosAlbums().catch(() => [] as Album[]);
  if (mine !== generation) return;
  const byId = new Map(photos.map((p) => [p.id, p]));
  for (const a of albums) for (const p of a.items) if (!byId.has(p.id)) byId.set(p.id, p);
  const ready: State = { ...state.value, phase: "ready", photos, byId, albums, trips: computeTrips(photos), picked: [] };
  state.value = { ...ready, ...restore(ready) };
}

async function findPlace(text: string): Promise<void> {
  const q = text.trim();
  if (!q) return;
  set({ note: Tx("Looking up “") + q + Tx("”…") });
  let found: Found[];
  try {
    found = await geocodeFind(q);
  } catch (e) {
    set({ note: Tx("Could not look that place up (") + (e instanceof Error ? e.message : String(e)) + Tx("). Are you online?") });
    return;
  }
  if (found.length === 0) {
    set({ note: Tx("No place called “") + q + Tx("” found.") });
    return;
  }
  const f = found[0];
  const place: Found = { name: f.name.split(",")[0], lat: f.lat, lon: f.lon, r: Math.max(f.r, MIN_FOUND_RADIUS) };
  choose({ kind: "near", found: place, search: "", note: "" });
}

function pickedWords(n: number): string {
  return n === 0 ? "" : `${n}${Tx(n === 1 ? " photo selected" : " photos selected")}`;
}

function mainWords(n: number): string {
  if (options.start) return n ? Tx("Start zine with {0}", n) : Tx("Start zine");
  return n ? Tx("Add {0} to Pictures", n) : Tx("Add to Pictures");
}

function startName(s: State): string | null {
  if (s.kind === "trip" && s.trip) {
    const n = tripName(s.trip);
    return n ? n.n : null;
  }
  if (s.kind === "album" && s.album) return s.album.name;
  if (s.kind === "near" && s.found) return s.found.name;
  return null;
}

async function addPicked(): Promise<void> {
  const s = state.value;
  const chosen = s.picked
    .map((id) => s.byId.get(id))
    .filter((p): p is Asset => !!p)
    .sort((a, b) => a.t - b.t);
  if (chosen.length === 0 || s.getting) return;
  const total = chosen.length;
  const job = busy(Tx("Getting photos from Photos… {0} of {1}", 0, total), true);
  const files: (File | null)[] = new Array(total).fill(null);
  let done = 0;
  let next = 0;
  set({ getting: Tx("Getting {0} of {1}…", 1, total) });
  const worker = async () => {
    while (next < total) {
      const i = next++;
      files[i] = await fetchPhoto(chosen[i]);
      done++;
      job.say(Tx("Getting photos from Photos… {0} of {1}", done, total));
      set({ getting: Tx("Getting {0} of {1}…", Math.min(done + 1, total), total) });
    }
  };
  try {
    await Promise.all(Array.from({ length: Math.min(FETCHES_AT_ONCE, total) }, worker));
  } finally {
    job.end();
  }
  const got = files.filter((f): f is File => f !== null);
  const name = startName(s);
  closePhotos();
  if (got.length < total) toast(`${photoCount(total - got.length)}${Tx(" could not be read from Photos")}`);
  if (got.length === 0) return;
  if (options.start && !(await options.start(name))) return;
  await takeDroppedFiles(got);
}

function toggle(id: string, shift: boolean, order: Asset[]): void {
  const s = state.value;
  const picked = new Set(s.picked);
  const on = !picked.has(id);
  if (shift && anchor !== null) {
    const a = order.findIndex((p) => p.id === anchor);
    const b = order.findIndex((p) => p.id === id);
    if (a >= 0 && b >= 0) {
      for (let i = Math.min(a, b); i <= Math.max(a, b); i++) {
        if (on) picked.add(order[i].id);
        else picked.delete(order[i].id);
      }
    }
  } else if (on) picked.add(id);
  else picked.delete(id);
  anchor = id;
  // In the order they were picked, new ones last.
  set({ picked: [...s.picked.filter((p) => picked.has(p)), ...[...picked].filter((p) => !s.picked.includes(p))] });
}

async function markFavourite(a: Asset, on: boolean): Promise<void> {
  try {
    await photoFavourite(a.id, on);
  } catch (e) {
    toast(e instanceof Error ? e.message : String(e));
    return;
  }
  const s = state.value;
  const marked = { ...a, fav: on };
  const byId = new Map(s.byId).set(a.id, marked);
  set({ photos: s.photos.map((p) => (p.id === a.id ? marked : p)), byId });
}

function pickAll(ids: string[], on: boolean): void {
  const s = state.value;
  const drop = new Set(ids);
  const kept = s.picked.filter((p) => !drop.has(p));
  set({ picked: on ? [...kept, ...ids] : kept });
}

function photoYears(s: State): number[] {
  return [...new Set(s.photos.map((p) => new Date(p.t).getFullYear()).filter((y) => y > 1900))].sort((a, b) => b - a);
}

function DateChips(props: { s: State }) {
  const { s } = props;
  const years = photoYears(s);
  const { from, to } = s.range;
  const oneYear = from && to && from.y === to.y ? from.y : null;
  const wholeYear = oneYear !== null && from!.m === null && to!.m === null && from!.d === null && to!.d === null;
  const m0 = from?.m ?? 0;
  const m1 = to?.m ?? 11;
  const months = new Set(
    oneYear === null ? [] : s.photos.filter((p) => new Date(p.t).getFullYear() === oneYear).map((p) => new Date(p.t).getMonth()),
  );
  const pickYear = (y: number, shift: boolean) => {
    if (shift && from && to) {
      choose({ range: { from: { y: Math.min(y, from.y), m: null, d: null }, to: { y: Math.max(y, to.y), m: null, d: null } } });
    } else choose({ range: yearRange(y) });
  };
  const pickMonth = (m: number, shift: boolean) => {
    if (oneYear === null) return;
    if (shift && !wholeYear) choose({ range: yearRange(oneYear, Math.min(m, m0), Math.max(m, m1)) });
    else if (!wholeYear && m0 === m && m1 === m) choose({ range: yearRange(oneYear) });
    else choose({ range: yearRange(oneYear, m) });
  };
  return (
    <div class="photos-dates">
      <div class="photos-chips" role="group" aria-label={Tx("Years")}>
        <button
          type="button"
          class={!from && !to ? "chip on" : "chip"}
          onClick={() => choose({ range: { from: null, to: null } })}
        >
          {Tx("Any time")}
        </button>
        {years.map((y) => (
          <button
            type="button"
            key={y}
            class={oneYear === y && wholeYear ? "chip on" : "chip"}
            data-year={y}
            onClick={(e) => pickYear(y, e.shiftKey)}
          >
            {y}
          </button>
        ))}
      </div>
      {oneYear !== null && (
        <div class="photos-chips" role="group" aria-label={Tx("Months")}>
          {Array.from({ length: 12 }, (_, m) => (
            <button
              type="button"
              key={m}
              class={!wholeYear && m >= m0 && m <= m1 ? "chip on" : "chip"}
              data-month={m + 1}
              disabled={!months.has(m)}
              onClick={(e) => pickMonth(m, e.shiftKey)}
            >
              {monthName(m)}
            </button>
          ))}
        </div>
      )}
      <BoundRow s={s} which="from" label={Tx("From")} years={years} />
      <BoundRow s={s} which="to" label={Tx("To")} years={years} />
    </div>
  );
}

// Three menus for one end of the range. A part set on an empty end starts it
// at the earliest year (From) or the latest (To); no month means no day, no
// year no end at all.
function BoundRow(props: { s: State; which: "from" | "to"; label: string; years: number[] }) {
  const { s, which, label, years } = props;
  const b = s.range[which];
  const setPart = (part: "y" | "m" | "d", value: number | null) => {
    let next: Bound | null = b ? { ...b } : null;
    if (part === "y") next = value === null ? null : { m: null, d: null, ...next, y: value };
    else {
      if (value !== null && !next && years.length) next = { y: which === "from" ? years[years.length - 1] : years[0], m: null, d: null };
      if (next && part === "m") next = { ...next, m: value, d: value === null ? null : next.d };
      if (next && part === "d") next = { ...next, d: next.m === null ? null : value };
    }
    choose({ range: { ...s.range, [which]: next } });
  };
  const menu = (part: "y" | "m" | "d", name: string, value: number | null, options: [number, string][]) => (
    <select
      aria-label={`${label} ${name}`}
      data-bound={`${which}-${part}`}
      value={value === null ? "" : String(value)}
      onChange={(e) => setPart(part, e.currentTarget.value === "" ? null : Number(e.currentTarget.value))}
    >
      <option value="">{name}</option>
      {options.map(([v, text]) => (
        <option key={v} value={String(v)}>
          {text}
        </option>
      ))}
    </select>
  );
  return (
    <div class="photos-bound">
      <span class="photos-bound-label">{label}</span>
      {menu("d", Tx("Day"), b?.d ?? null, Array.from({ length: 31 }, (_, i) => [i + 1, String(i + 1)]))}
      {menu("m", Tx("Month"), b?.m ?? null, Array.from({ length: 12 }, (_, m) => [m, monthName(m)]))}
      {menu("y", Tx("Year"), b?.y ?? null, years.map((y) => [y, String(y)]))}
    </div>
  );
}

function SideList(props: { s: State }) {
  const { s } = props;
  void names.value;
  const q = s.search.trim().toLowerCase();
  const albums = s.albums.filter((a) => a.name.toLowerCase().includes(q));
  const trips = s.trips.filter((t) => {
    if (!q) return true;
    const n = tripName(t);
    return !!n && `${n.n} ${n.s}`.toLowerCase().includes(q);
  });
  if (oldestFirst()) trips.reverse();
  useEffect(() => {
    for (const t of trips) ask(t);
  });
  return (
    <ul class="photos-views">
      {!q && (
        <>
          <li>
            <button type="button" class={s.kind === "all" ? "view on" : "view"} data-view="all" onClick={() => choose({ kind: "all", trip: null, album: null })}>
              <span class="view-name">{Tx("All photos")}</span>
              <span class="view-count">{s.photos.length}</span>
            </button>
          </li>
          <li>
            <button type="button" class={s.kind === "fav" ? "view on" : "view"} data-view="fav" onClick={() => choose({ kind: "fav", trip: null, album: null })}>
              <span class="view-name">{Tx("Favourites")}</span>
              <span class="view-count">{s.photos.filter((p) => p.fav).length}</span>
            </button>
          </li>
          {s.found && (
            <li>
              <button type="button" class={s.kind === "near" ? "view on" : "view"} data-view="near" onClick={() => choose({ kind: "near", trip: null, album: null })}>
                <span class="view-name">{`${Tx("Near")} ${s.found.name}`}</span>
                <span class="view-count">{`${Math.round(s.found.r / 1000)}${Tx(" km")}`}</span>
              </button>
            </li>
          )}
        </>
      )}
      {q && (
        <li>
          <button type="button" class="view find" onClick={() => void findPlace(s.search)}>
            {Tx("Find “{0}” on the map…", s.search.trim())}
          </button>
        </li>
      )}
      {albums.length > 0 && <li class="views-head">{q ? Tx("Albums") : Tx("Albums ({0})", albums.length)}</li>}
      {albums.map((a) => (
        <li key={a.id}>
          <button
            type="button"
            class={s.kind === "album" && s.album?.id === a.id ? "view on" : "view"}
            data-album={a.name}
            onClick={() => choose({ kind: "album", album: a, trip: null })}
          >
            {a.items.length > 0 && <img class="view-thumb" src={photoUrl(a.items[a.items.length - 1].id, SIDE_THUMB)} alt="" loading="lazy" />}
            <span class="view-name">{a.name}</span>
            <span class="view-count">{photoCount(a.items.length) + (a.kind === "shared" ? Tx(" · Shared") : "")}</span>
          </button>
        </li>
      ))}
      <li class="views-head">{q ? (trips.length ? Tx("Trips") : Tx("No trips match yet")) : Tx("Trips ({0})", trips.length)}</li>
      {trips.map((t) => {
        const n = tripName(t);
        return (
          <li key={t.t0}>
            <button
              type="button"
              class={s.kind === "trip" && s.trip?.t0 === t.t0 ? "view trip on" : "view trip"}
              data-trip={t.t0}
              onClick={() => choose({ kind: "trip", trip: t, album: null })}
            >
              <img class="view-thumb" src={photoUrl(t.cover, SIDE_THUMB)} alt="" loading="lazy" />
              <span class="view-name">{tripTitle(t)}</span>
              <span class="view-count">
                {`${rangeWords(t.t0, t.t1)} · ${photoCount(t.ids.length)}${n && n.s ? ` · ${n.s}` : ""}`}
              </span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}

function title(s: State): string {
  if (s.kind === "trip" && s.trip) return `${tripTitle(s.trip)} · ${rangeWords(s.trip.t0, s.trip.t1)}`;
  if (s.kind === "fav") return Tx("Favourites");
  if (s.kind === "album" && s.album) return s.album.name;
  if (s.kind === "near" && s.found) return `${Tx("Near ")}${s.found.name}`;
  return Tx("All photos");
}

// Whole columns across the grid's width, as the size asks.
function settleSize(grid: HTMLElement | null, size: number): number {
  if (!grid) return size;
  const w = grid.clientWidth - 4;
  if (w < 50) return size;
  const n = Math.max(1, Math.round((w + 2) / (size + 2)));
  return (w + 2) / n - 2;
}

function Grid(props: { s: State; list: Asset[] }) {
  const { s, list } = props;
  void names.value;
  const grid = useRef<HTMLDivElement>(null);
  const marker = useRef<HTMLDivElement>(null);
  const tile = useRef(tileSize());
  const shown = list.slice(0, s.shown);
  useEffect(() => {
    const m = marker.current;
    if (!m || s.shown >= list.length) return;
    const seen = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) set({ shown: state.value.shown + TILES_AT_ONCE });
      },
      { root: grid.current, rootMargin: "0px 0px 600px 0px" },
    );
    seen.observe(m);
    return () => seen.disconnect();
  }, [s.shown, list.length]);
  useEffect(() => {
    const g = grid.current;
    if (!g) return;
    const fit = () => {
      tile.current = settleSize(g, tileSize());
      g.style.setProperty("--tile", `${tile.current}px`);
    };
    fit();
    const watch = new ResizeObserver(fit);
    watch.observe(g);
    return () => watch.disconnect();
  }, [settings.value.phz]);
  if (list.length === 0) {
    const dated = s.range.from !== null || s.range.to !== null;
    return <p class="photos-empty">{Tx("No photos here") + (dated ? Tx(" in those dates.") : ".")}</p>;
  }
  const picked = new Set(s.picked);
  const days: { key: number; photos: Asset[] }[] = [];
  for (const p of shown) {
    const k = dayKey(p.t);
    if (days.length === 0 || days[days.length - 1].key !== k) days.push({ key: k, photos: [] });
    days[days.length - 1].photos.push(p);
  }
  const tripOf = new Map<string, Trip>();
  for (const t of s.trips) for (const id of t.ids) tripOf.set(id, t);
  return (
    <div class="photos-grid" ref={grid}>
      {days.map((d) => {
        const ids = d.photos.map((p) => p.id);
        const all = ids.every((id) => picked.has(id));
        const trip = tripOf.get(d.photos[0].id);
        const tripWords = trip && tripName(trip) ? ` · ${tripTitle(trip)}` : "";
        return (
          <section class="photos-day" key={d.key} data-day={d.key}>
            <h4>
              <span>{dayHeading(d.photos[0].t) + tripWords}</span>
              <button type="button" class="link" onClick={() => pickAll(ids, !all)}>
                {Tx("Select")}
              </button>
            </h4>
            <div class="photos-tiles">
              {d.photos.map((p) => (
                <div
                  role="checkbox"
                  tabIndex={0}
                  key={p.id}
                  class={picked.has(p.id) ? "photos-tile picked" : "photos-tile"}
                  data-photo={p.id}
                  aria-checked={picked.has(p.id)}
                  onClick={(e) => toggle(p.id, e.shiftKey, list)}
                  onKeyDown={(e) => {
                    if (e.key === " " || e.key === "Enter") {
                      e.preventDefault();
                      toggle(p.id, e.shiftKey, list);
                    }
                  }}
                >
                  <img src={photoUrl(p.id, TILE_REQUEST)} alt="" loading="lazy" draggable={false} />
                  <span class="photos-check" aria-hidden="true" />
                  <button
                    type="button"
                    class={p.fav ? "photos-fav on" : "photos-fav"}
                    title={Tx("Favourite")}
                    aria-label={Tx("Favourite")}
                    aria-pressed={p.fav}
                    onClick={(e) => {
                      e.stopPropagation();
                      void markFavourite(p, !p.fav);
                    }}
                  >
                    ♥
                  </button>
                </div>
              ))}
            </div>
          </section>
        );
      })}
      {s.shown < list.length && <div class="photos-more" ref={marker} />}
    </div>
  );
}

function Header(props: { s: State; list: Asset[] }) {
  const { s, list } = props;
  void names.value;
  const slide = (v: number, settle: boolean) => {
    const g = document.querySelector<HTMLElement>(".photos-grid");
    g?.style.setProperty("--tile", `${settle ? settleSize(g, v) : v}px`);
    if (settle) void run({ a: "settings.set", k: "phz", v });
  };
  return (
    <div class="photos-head">
      <h3 class="photos-title">{title(s)}</h3>
      <span class="photos-count">{photoCount(list.length)}</span>
      <select
        aria-label={Tx("Order")}
        value={oldestFirst() ? "old" : "new"}
        onChange={(e) => void run({ a: "settings.set", k: "pha", v: e.currentTarget.value === "old" })}
      >
        <option value="new">{Tx("Newest first")}</option>
        <option value="old">{Tx("Oldest first")}</option>
      </select>
      <label class="photos-size">
        {Tx("Photo size")}
        <input
          type="range"
          min={60}
          max={280}
          step={1}
          value={tileSize()}
          onInput={(e) => slide(Number(e.currentTarget.value), false)}
          onChange={(e) => slide(Number(e.currentTarget.value), true)}
        />
      </label>
      <button type="button" onClick={() => pickAll(list.map((p) => p.id), true)}>
        {Tx("Select all")}
      </button>
      <button type="button" onClick={() => set({ picked: [] })}>
        {Tx("Clear")}
      </button>
    </div>
  );
}

function PhotosWindow() {
  const s = state.value;
  const n = s.picked.length;
  const list = s.phase === "ready" ? viewPhotos(s) : [];
  return (
    <div class="photos-window" data-photos={s.phase}>
      <header class="photos-top">
        <h2>{Tx("Photos")}</h2>
        <span class="photos-picked">{pickedWords(n)}</span>
        <button type="button" onClick={() => closePhotos()}>
          {Tx("Cancel")}
        </button>
        <button type="button" class="primary photos-add" disabled={n === 0 || !!s.getting} onClick={() => void addPicked()}>
          {s.getting || mainWords(n)}
        </button>
      </header>
      {s.phase === "loading" && <p class="photos-message">{s.message}</p>}
      {s.phase === "failed" && <p class="photos-message">{s.message}</p>}
      {s.phase === "denied" && (
        <div class="photos-message">
          <p>{Tx("Quirefold can’t see your Pictures folder.")}</p>
          <p>
            {Tx("Make sure your Pictures folder exists and that you may open it, or add a folder of photos in Settings › Photos, then open this again.")}
          </p>
          <button type="button" onClick={() => openSettings()}>
            {Tx("Open Settings")}
          </button>
        </div>
      )}
      {s.phase === "ready" && (
        <div class="photos-body">
          <aside class="photos-side">
            <input
              type="search"
              class="photos-search"
              placeholder={Tx("Search a place or trip…")}
              value={s.search}
              onInput={(e) => set({ search: e.currentTarget.value, note: "" })}
              onKeyDown={(e) => {
                if (e.key === "Enter" && !e.isComposing) {
                  e.preventDefault();
                  void findPlace(s.search);
                }
              }}
            />
            {s.note && <p class="photos-note">{s.note}</p>}
            <DateChips s={s} />
            <SideList s={s} />
          </aside>
          <main class="photos-main">
            <Header s={s} list={list} />
            <Grid s={s} list={list} />
          </main>
        </div>
      )}
    </div>
  );
}

function closePhotos(): void {
  closeModal();
}

/** Opens the photo window; with `start`, the picked photos begin a new zine. */
export function photosUI(o: PhotosOptions = {}): void {
  options = o;
  anchor = null;
  state.value = blank();
  startPlaceNames();
  showModal({
    label: Tx("Photos"),
    wide: true,
    content: () => <PhotosWindow />,
    cleanup: () => {
      generation++;
      stopPlaceNames();
    },
  });
  void load();
}
