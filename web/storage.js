// What the browser keeps for the page, in IndexedDB: the player's own games (their files,
// copied once from the folder they chose) and each game's save folder (system data, the
// slots, the quick save, the comfort options). A game's saves are kept under its id
// apart from its files, so copying a game again or removing it leaves its saves alone.
(function (root) {
  "use strict";

  const kDatabase = "lantrnvo";
  const kVersion = 1;
  // games: {id, name, files, bytes, added}, by id
  // game-files: Blob, by [game id, path relative to the game folder]
  // saves: {bytes: Uint8Array, mtime: ms}, by [game id, file name]
  const kGames = "games";
  const kGameFiles = "game-files";
  const kSaves = "saves";

  // The sample game comes with the page; the player's games are known by folder name.
  const kSampleId = "sample";
  function folderGameId(name) {
    return "folder:" + name;
  }

  let opened = null;
  function database() {
    if (!opened) {
      opened = new Promise((resolve, reject) => {
        const request = indexedDB.open(kDatabase, kVersion);
        request.onupgradeneeded = () => {
          const db = request.result;
          db.createObjectStore(kGames, { keyPath: "id" });
          db.createObjectStore(kGameFiles);
          db.createObjectStore(kSaves);
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
        request.onblocked = () => reject(new Error("the storage is held by another tab"));
      });
      opened.catch(() => {
        opened = null;
      });
    }
    return opened;
  }

  function done(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // Runs `work(stores)` in one transaction and resolves when the browser has committed it
  // to disk ("strict": a save reported done survives the tab, the browser and a power
  // cut); nothing of it is kept when any part fails.
  async function transaction(names, mode, work) {
    const db = await database();
    const tx = db.transaction(names, mode, { durability: "strict" });
    const stores = {};
    for (const n of names) stores[n] = tx.objectStore(n);
    const committed = new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new Error("the storage refused the change"));
    });
    let result;
    try {
      result = await work(stores);
    } catch (e) {
      try {
        tx.abort();
      } catch (_) {
        // already finished
      }
      await committed.catch(() => {});
      throw e;
    }
    await committed;
    return result;
  }

  // Keys [id, anything] of one game: arrays sort after every string.
  function ofGame(id) {
    return IDBKeyRange.bound([id], [id, []]);
  }

  async function listGames() {
    return transaction([kGames], "readonly", (s) => done(s[kGames].getAll()));
  }

  async function game(id) {
    return transaction([kGames], "readonly", (s) => done(s[kGames].get(id)));
  }

  // Copies a chosen folder's files ([{path, file}]) in one transaction: the game is there
  // whole or not at all, and a copy under the same name replaces the earlier one's files
  // only when the new ones are all stored. Its saves stay.
  async function addGame(name, files) {
    const id = folderGameId(name);
    let bytes = 0;
    for (const f of files) bytes += f.file.size;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    await transaction([kGames, kGameFiles], "readwrite", (s) => {
      s[kGameFiles].delete(ofGame(id));
      for (const f of files) s[kGameFiles].put(f.file, [id, f.path]);
      s[kGames].put({ id, name, files: files.length, bytes, added: Date.now() });
    });
    return id;
  }

  // [{path, bytes}] of a stored game.
  async function gameFiles(id) {
    const [keys, blobs] = await transaction([kGameFiles], "readonly", (s) =>
      Promise.all([done(s[kGameFiles].getAllKeys(ofGame(id))), done(s[kGameFiles].getAll(ofGame(id)))])
    );
    const files = [];
    for (let i = 0; i < keys.length; i++)
      files.push({ path: keys[i][1], bytes: new Uint8Array(await blobs[i].arrayBuffer()) });
    return files;
  }

  // Removes a game's files; its saves stay, found again when it is copied anew.
  async function removeGame(id) {
    await transaction([kGames, kGameFiles], "readwrite", (s) => {
      s[kGameFiles].delete(ofGame(id));
      s[kGames].delete(id);
    });
  }

  // [{name, bytes, mtime}] of a game's save folder.
  async function saves(id) {
    const [keys, values] = await transaction([kSaves], "readonly", (s) =>
      Promise.all([done(s[kSaves].getAllKeys(ofGame(id))), done(s[kSaves].getAll(ofGame(id)))])
    );
    return keys.map((k, i) => ({ name: k[1], bytes: values[i].bytes, mtime: values[i].mtime }));
  }

  // Stores changed files ([{name, bytes, mtime}]) and removes others (names) in one
  // transaction; with `replaceAll` every earlier file goes first.
  async function putSaves(id, puts, removes, replaceAll) {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    await transaction([kSaves], "readwrite", (s) => {
      if (replaceAll) s[kSaves].delete(ofGame(id));
      for (const name of removes) s[kSaves].delete([id, name]);
      for (const f of puts) s[kSaves].put({ bytes: f.bytes, mtime: f.mtime }, [id, f.name]);
    });
  }

  const api = {
    kSampleId,
    folderGameId,
    listGames,
    game,
    addGame,
    gameFiles,
    removeGame,
    saves,
    putSaves,
  };
  root.LvStorage = api;
})(this);
