// What the page tells by file names alone, by the program's own rules: whether a chosen
// folder holds a game, and which files of a save folder are the player's saves. Names
// match without regard to ASCII letter case, as the program finds its files (game
// folders come from a file system that ignores case).
(function (root) {
  "use strict";

  function foldAscii(name) {
    return name.replace(/[A-Z]/g, (c) => c.toLowerCase());
  }

  function sameNameIgnoringCase(a, b) {
    return foldAscii(a) === foldAscii(b);
  }

  // The file that makes a folder a game, relative to it.
  const kGameMark = "system/text_data.wbc";

  // paths: the files of a chosen folder, relative to it ("system/text_data.wbc").
  function holdsGame(paths) {
    return paths.some((p) => sameNameIgnoringCase(p, kGameMark));
  }

  // The files a save folder holds for the player: system data, the slots, the quick
  // save and the comfort options.
  function isSaveFolderFile(name) {
    const n = foldAscii(name);
    return n === "sys_.dat" || n === "lantrnvo.ini" || /^save([0-9]+|q)dat$/.test(n);
  }

  // A picked or dropped folder's files as [{path relative to the folder, file}], from the
  // paths the browser gives ("Folder/system/text_data.wbc"); the folder's name is the
  // first part they share.
  function splitFolder(entries) {
    if (entries.length === 0) return { name: "", files: [] };
    const first = entries[0].path.split("/")[0];
    const shared = entries.every((e) => e.path.startsWith(first + "/"));
    const name = shared ? first : "";
    const files = entries.map((e) => ({
      path: shared ? e.path.slice(first.length + 1) : e.path,
      file: e.file,
    }));
    return { name, files };
  }

  const api = { sameNameIgnoringCase, holdsGame, isSaveFolderFile, splitFolder, kGameMark };
  if (typeof module !== "undefined" && module.exports) module.exports = api;
  else root.LvNames = api;
})(this);
