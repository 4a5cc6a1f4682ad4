// The host's photo library: access, the listing, albums, the offline place
// look-ups, and the addresses of its pictures (the qzp:// scheme in the
// window, the same answers under /qzp/ when served over the loopback).
import { isHttp, qz } from "./qz";

export interface Asset {
  id: string;
  t: number;
  lat: number | null;
  lon: number | null;
  w: number;
  h: number;
  fav: boolean;
}

export interface Album {
  id: string;
  name: string;
  kind: "album" | "shared";
  items: Asset[];
}

export interface Place {
  name: string;
  area: string;
  town: string;
  region: string;
  country: string;
}

export interface Found {
  name: string;
  lat: number;
  lon: number;
  r: number;
}

export interface IndexProgress {
  running: boolean;
  done: number;
  total: number;
}

export const photosAccess = (ask: boolean) => qz<string>("qz_photos_access", { ask });
export const photosList = () => qz<Asset[]>("qz_photos_list");
export const photosAlbums = () => qz<Album[]>("qz_photos_albums");
export const photosProgress = () => qz<IndexProgress>("qz_photos_progress");
export const photoFavourite = (id: string, on: boolean) => qz<null>("qz_photos_fav", { id, on });
export const photoFolders = (change: { add?: string; remove?: string } = {}) =>
  qz<{ pictures: string; folders: string[] }>("qz_photos_folders", change);
export const geocode = (lat: number, lon: number) => qz<Place | null>("qz_geocode", { lat, lon });
export const geocodeFind = (q: string) => qz<Found[]>("qz_geocode_find", { q });

/** The address of a photo's thumbnail (`size` pixels) or, without a size, its full picture. */
export function photoUrl(id: string, size?: number): string {
  const path = size === undefined ? `f/${encodeURIComponent(id)}` : `t/${encodeURIComponent(id)}?s=${size}`;
  return isHttp() ? `/qzp/${path}` : `qzp://localhost/${path}`;
}

/** The full photo as a JPEG file named by the host, dated when it was taken; null when it cannot be had. */
export async function fetchPhoto(a: Asset): Promise<File | null> {
  try {
    const r = await fetch(photoUrl(a.id));
    if (!r.ok) return null;
    const header = r.headers.get("x-name");
    let name = "photo.jpg";
    if (header) {
      try {
        name = decodeURIComponent(header);
      } catch {
        name = header;
      }
    }
    return new File([await r.blob()], name, { type: "image/jpeg", lastModified: a.t || undefined });
  } catch {
    return null;
  }
}
