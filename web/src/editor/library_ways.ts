// The ways into the zine library that the editor's own screens offer (the
// chooser's "Open project file…" and "All projects…"). The library fills
// them in when the page starts, so that the editor's screens need not
// import the library, which opens the chooser in its turn.
export const libraryWays = {
  openFile: (): void => {},
  projects: (): void => {},
};
