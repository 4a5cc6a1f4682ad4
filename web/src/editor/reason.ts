// What a failure says to the user after a fixed opening ("Could not open
// project: " …): an error's message (its kind when it has none), or the
// thrown value itself.
export function reasonOf(e: unknown): string {
  return e instanceof Error ? e.message || e.name : String(e);
}
