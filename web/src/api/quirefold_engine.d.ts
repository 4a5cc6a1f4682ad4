// The WebAssembly engine, loaded at run time from engine/ beside the bundle.
export interface EngineInstance {
  dispatch(actionJson: string): string;
  view(name: string, argsJson: string): string;
  drawList(requestJson: string): string;
  delete(): void;
}

export interface EngineModule {
  Engine: new () => EngineInstance;
}

declare const createQuirefoldEngine: (options?: object) => Promise<EngineModule>;
export default createQuirefoldEngine;
