// The background encoder's thread: runs each request's work in the order
// they come and answers it by its id.
import { encode, type EncodeAnswer, type EncodeRequest } from "./picture_work";

// The page's type library has no worker scope; this is the part used here.
const scope = self as unknown as {
  onmessage: ((e: MessageEvent<EncodeRequest>) => void) | null;
  postMessage(message: EncodeAnswer, transfer: Transferable[]): void;
};

let chain: Promise<void> = Promise.resolve();

scope.onmessage = (e: MessageEvent<EncodeRequest>) => {
  const req = e.data;
  chain = chain.then(async () => {
    try {
      const a = await encode(req);
      const transfer: Transferable[] = [];
      if (a.bitmap) transfer.push(a.bitmap);
      scope.postMessage(a, transfer);
    } catch (err) {
      scope.postMessage({ id: req.id, error: err instanceof Error ? err.message : String(err) }, []);
    }
  });
};
