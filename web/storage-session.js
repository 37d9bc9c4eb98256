// One run of a game in the page: its folder and its save folder in the page's file
// system, filled from the browser's storage before the program starts, and the save
// folder written back whenever the program syncs it (every save, sys_.dat, the comfort
// options): the program's sync waits until the browser has stored the files.
(function (root) {
  "use strict";

  const kSaveFolder = "/saves";
  const kSampleFolder = "/game"; // packed with the page
  const kGamesFolder = "/games";
  // What the program's crash-safe replacement leaves while it writes: not the player's.
  const kTemporary = /\.tmp\d+_\d+$/;

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // Brings the stored save folder of game `id` up to date with the page's /saves: the
  // files that changed since the last store, and those that went away. `stored` holds
  // what storage has (name -> bytes).
  async function storeSaveFolder(FS, id, stored) {
    const puts = [];
    const present = new Set();
    for (const name of FS.readdir(kSaveFolder)) {
      if (name === "." || name === ".." || kTemporary.test(name)) continue;
      const path = kSaveFolder + "/" + name;
      const stat = FS.stat(path);
      if (!FS.isFile(stat.mode)) continue;
      present.add(name);
      const bytes = FS.readFile(path);
      if (!sameBytes(stored.get(name), bytes))
        puts.push({ name, bytes, mtime: stat.mtime.getTime() });
    }
    const removes = [...stored.keys()].filter((n) => !present.has(n));
    if (puts.length === 0 && removes.length === 0) return;
    await LvStorage.putSaves(id, puts, removes, false);
    for (const f of puts) stored.set(f.name, f.bytes);
    for (const n of removes) stored.delete(n);
  }

  function writeTree(FS, folder, files) {
    for (const f of files) {
      const path = folder + "/" + f.path;
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, f.bytes);
    }
  }

  // Reads what the run needs from storage. Resolves to {name, gameDir, args, preRun}:
  // the options name the save folder; preRun(Module) fills the file system and lets the
  // program store its save folder. Rejects when the game is not stored.
  async function prepare(id) {
    let name = "サンプルゲーム";
    let gameDir = kSampleFolder;
    let gameFiles = [];
    if (id !== LvStorage.kSampleId) {
      const record = await LvStorage.game(id);
      if (!record) throw new Error("not stored");
      name = record.name;
      gameDir = kGamesFolder + "/game";
      gameFiles = await LvStorage.gameFiles(id);
    }
    const saves = await LvStorage.saves(id);
    const stored = new Map(saves.map((f) => [f.name, f.bytes]));
    // One store at a time, in the order the program asked.
    let queue = Promise.resolve();
    const preRun = (Module) => {
      const FS = Module.FS;
      writeTree(FS, gameDir, gameFiles);
      gameFiles = null;
      FS.mkdirTree(kSaveFolder);
      for (const f of saves) {
        FS.writeFile(kSaveFolder + "/" + f.name, f.bytes);
        FS.utime(kSaveFolder + "/" + f.name, f.mtime, f.mtime);
      }
      Module.lvStoreFolder = (folder) => {
        if (folder !== kSaveFolder) return Promise.resolve(true);
        const run = queue.then(() => storeSaveFolder(FS, id, stored));
        queue = run.catch(() => {});
        return run.then(
          () => true,
          (e) => {
            console.error("the saves could not be stored: " + e);
            return false;
          }
        );
      };
    };
    return { name, gameDir, args: ["--save-dir", kSaveFolder], preRun };
  }

  root.LvSession = { prepare };
})(this);
