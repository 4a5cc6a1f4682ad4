// The Settings window's Photos section: the folders the photo library
// covers besides Pictures. Each folder's photos are an album of their own.
import { useEffect, useState } from "preact/hooks";
import { Tx } from "../i18n/tx";
import { showDirectoryPicker } from "../platform/panels";
import { photoFolders } from "../platform/photos";

interface Folders {
  pictures: string;
  folders: string[];
}

export function PhotoFoldersSection() {
  const [folders, setFolders] = useState<Folders | null>(null);
  const [failed, setFailed] = useState("");
  const change = (work: Promise<Folders>) =>
    work.then(
      (f) => {
        setFolders(f);
        setFailed("");
      },
      (e: unknown) => setFailed(e instanceof Error ? e.message : String(e)),
    );
  useEffect(() => void change(photoFolders()), []);
  const add = async () => {
    let path: string;
    try {
      path = (await showDirectoryPicker()).path;
    } catch {
      return;
    }
    await change(photoFolders({ add: path }));
  };
  return (
    <div class="settings-section photo-folders">
      <h4>{Tx("Photo folders")}</h4>
      <p class="note">{Tx("Photos shows the pictures in your Pictures folder and in the folders added here.")}</p>
      {folders && (
        <ul class="photo-folder-list">
          <li>
            <span class="folder-name">{folders.pictures}</span>
          </li>
          {folders.folders.map((f) => (
            <li key={f} data-folder={f}>
              <span class="folder-name">{f}</span>
              <button type="button" class="quiet" onClick={() => void change(photoFolders({ remove: f }))}>
                {Tx("Remove")}
              </button>
            </li>
          ))}
        </ul>
      )}
      {failed && <p class="note">{failed}</p>}
      <button type="button" class="quiet add-photo-folder" onClick={() => void add()}>
        {Tx("Add a folder…")}
      </button>
    </div>
  );
}
