// What the host puts on the page before it loads.
interface Window {
  __QZ_TRANSPORT__?: string;
  __QZ_TOKEN__?: string;
  __QZ_TESTING__?: boolean;
  __QZ_CHOOSER_MS__?: number;
}
