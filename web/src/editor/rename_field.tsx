// A name edited where it stands: Enter or leaving the field keeps a new,
// non-empty name (trimmed); Escape puts the old one back. The field is the
// typist's alone once shown: the tabs redraw whenever the engine changes
// (a checkpoint, a save), and a redraw must not put the old name back.
import { useLayoutEffect, useRef } from "preact/hooks";

export function RenameField(props: {
  value: string;
  label: string;
  onCommit: (name: string) => void;
  onDone: () => void;
}) {
  const ref = useRef<HTMLInputElement>(null);
  const finished = useRef(false);
  const fit = (input: HTMLInputElement) => (input.size = Math.max(4, input.value.length + 1));
  useLayoutEffect(() => {
    const input = ref.current;
    if (!input) return;
    fit(input);
    input.focus();
    input.select();
  }, []);
  const finish = (keep: boolean) => {
    if (finished.current) return;
    finished.current = true;
    const name = (ref.current?.value ?? "").trim();
    if (keep && name !== "" && name !== props.value) props.onCommit(name);
    props.onDone();
  };
  return (
    <input
      ref={ref}
      type="text"
      class="rename"
      aria-label={props.label}
      defaultValue={props.value}
      spellcheck={false}
      onInput={(e) => fit(e.currentTarget)}
      onKeyDown={(e) => {
        // Keys typed into the name are the name's alone.
        e.stopPropagation();
        if (e.key === "Enter" && !e.isComposing) {
          e.preventDefault();
          finish(true);
        } else if (e.key === "Escape") {
          e.preventDefault();
          finish(false);
        }
      }}
      onBlur={() => finish(true)}
      onPointerDown={(e) => e.stopPropagation()}
      onClick={(e) => e.stopPropagation()}
    />
  );
}
