// The top bar's tabs of open zines.
import { useEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { Tx } from "../i18n/tx";
import { closeModal } from "./modal";
import { focusTabLater, scrollSideways, Tab } from "./tab_row";
import { enter, renameRequest, startPageShown, tabsView } from "./zines";
import { closeZine } from "../store/close_zine";
import { indexOfKey } from "../store/save_state";

// The store decides first: it saves the zine, or keeps it open when that failed.
async function closeTab(key: string): Promise<void> {
  if (!(await closeZine(key))) return;
  const i = indexOfKey(key);
  if (i >= 0) await run({ a: "zine.close", zine: i });
}

export function ZineTabs() {
  const t = tabsView();
  const row = useRef<HTMLDivElement>(null);
  const [editing, setEditing] = useState<number | null>(null);
  const onStart = startPageShown(t);
  const request = renameRequest.value;
  useEffect(() => {
    if (request?.what === "zine" && t.zine !== null && !onStart) {
      renameRequest.value = null;
      setEditing(t.zine);
    }
  }, [request, t.zine, onStart]);
  return (
    <div class="tab-row zine-tabs" role="tablist" aria-label={Tx("Open zines")} ref={row} onWheel={scrollSideways}>
      {t.zines.map((z, i) => (
        <Tab
          key={i}
          index={i}
          count={t.zines.length}
          name={z.name}
          current={z.current && !onStart}
          cls="zine-tab"
          title={z.current && !onStart ? Tx("Click to rename") : undefined}
          row={row}
          editing={editing === i}
          renameLabel={Tx("Zine name")}
          closeLabel={Tx("Close zine")}
          draggable={t.zines.length > 1}
          onRename={(name) => void run({ a: "zine.rename", name })}
          onRenameDone={() => setEditing(null)}
          onClick={() => {
            if (!z.current) {
              void run({ a: "zine.switch", zine: i }).then((a) => a && enter());
            } else if (onStart) {
              closeModal();
              enter();
            } else {
              setEditing(i);
            }
          }}
          onClose={() => void closeTab(z.key)}
          onMove={(from, to) => void run({ a: "zine.move", from, to })}
          focusAt={(i2) => focusTabLater(row, i2)}
        />
      ))}
    </div>
  );
}
