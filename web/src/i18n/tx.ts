// Every text the page shows goes through Tx. The English text is the key;
// English is the only language for now, so a lookup is the identity and only
// the {0}, {1} … placeholders are filled in.
export function Tx(en: string, ...args: unknown[]): string {
  if (args.length === 0) return en;
  return en.replace(/\{(\d+)\}/g, (whole, n: string) => {
    const i = Number(n);
    if (i >= args.length) return whole;
    const v = args[i];
    return v === null || v === undefined ? "" : String(v);
  });
}
