// The persistent object store: one IndexedDB database with one table, values
// kept by key. Where the browser refuses the database (private windows, a
// broken profile) the values live in memory until the program quits.
const DB_NAME = "qz";
const TABLE = "h";

let opening: Promise<IDBDatabase | null> | null = null;
const memory = new Map<string, unknown>();

function request<T>(r: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error ?? new Error("IndexedDB request failed"));
  });
}

function database(): Promise<IDBDatabase | null> {
  if (!opening) {
    opening = new Promise<IDBDatabase | null>((resolve) => {
      let r: IDBOpenDBRequest;
      try {
        r = indexedDB.open(DB_NAME, 1);
      } catch {
        resolve(null);
        return;
      }
      r.onupgradeneeded = () => {
        if (!r.result.objectStoreNames.contains(TABLE)) r.result.createObjectStore(TABLE);
      };
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => resolve(null);
      r.onblocked = () => resolve(null);
    });
  }
  return opening;
}

/** The value stored under `key`, or undefined. */
export async function storeGet<T = unknown>(key: string): Promise<T | undefined> {
  const db = await database();
  if (!db) return memory.get(key) as T | undefined;
  try {
    return (await request(db.transaction(TABLE, "readonly").objectStore(TABLE).get(key))) as T | undefined;
  } catch {
    return memory.get(key) as T | undefined;
  }
}

/** Stores `value` under `key` (structured clone); falls back to memory when the database refuses. */
export async function storeSet(key: string, value: unknown): Promise<void> {
  memory.set(key, value);
  const db = await database();
  if (!db) return;
  try {
    const t = db.transaction(TABLE, "readwrite");
    t.objectStore(TABLE).put(value, key);
    await new Promise<void>((resolve, reject) => {
      t.oncomplete = () => resolve();
      t.onerror = () => reject(t.error ?? new Error("IndexedDB write failed"));
      t.onabort = () => reject(t.error ?? new Error("IndexedDB write aborted"));
    });
  } catch (e) {
    console.warn("object store:", e);
  }
}
