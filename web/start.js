// The page: without ?play the start screen (the sample game, opening a game folder, the
// games and saves this browser keeps); with ?play=ID that game runs, and leaving it
// comes back here. Options of the program may come in the address: ?arg=--new-game.
(function () {
  "use strict";

  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);

  function say(text, isError) {
    const m = $("message");
    m.textContent = text;
    m.classList.toggle("error", !!isError);
  }

  // ---- Playing ----

  async function play(id) {
    lvPreload(); // the runtime's downloads overlap reading the storage
    $("stage").hidden = false;
    const status = $("status");
    status.textContent = "読み込み中…";
    let session;
    try {
      session = await LvSession.prepare(id);
    } catch (e) {
      status.textContent = "このゲームはこのブラウザに保存されていません。";
      return;
    }
    document.title = session.name + " — Lanterne ぷらす Voice";
    lvPlay({
      canvas: $("canvas"),
      gameDir: session.gameDir,
      args: [...session.args, ...params.getAll("arg")],
      preRun: [session.preRun],
      onStatus: (text) => {
        status.textContent = text;
      },
      onExit: () => {
        location.href = location.pathname;
      },
    });
    // Full screen, where the player and the browser offer it: a button in the stage's
    // corner (none otherwise).
    const fullscreen = typeof lvFullscreenButton === "function" && lvFullscreenButton($("canvas"));
    if (fullscreen) $("stage").append(fullscreen);
  }

  // ---- The start screen ----

  function gameRow(id, name, removable) {
    const li = document.createElement("li");
    li.dataset.gameId = id;
    const label = document.createElement("span");
    label.className = "name";
    label.textContent = name;
    const playButton = button("遊ぶ", "play", () => {
      location.href = "?play=" + encodeURIComponent(id);
    });
    const exportButton = button("セーブを書き出す", "export", () => exportSaves(id, name));
    const importLabel = document.createElement("label");
    importLabel.className = "button import";
    importLabel.textContent = "セーブを読み込む…";
    const importInput = document.createElement("input");
    importInput.type = "file";
    importInput.accept = ".tar,application/x-tar";
    importInput.hidden = true;
    importInput.addEventListener("change", () => {
      const file = importInput.files[0];
      importInput.value = "";
      if (file) importSaves(id, name, file);
    });
    importLabel.appendChild(importInput);
    li.append(label, playButton, exportButton, importLabel);
    if (removable) li.append(button("ゲームを消す", "remove", () => removeGame(id, name)));
    return li;
  }

  function button(text, className, action) {
    const b = document.createElement("button");
    b.type = "button";
    b.className = className;
    b.textContent = text;
    b.addEventListener("click", action);
    return b;
  }

  async function showGames() {
    const list = $("games");
    const games = await LvStorage.listGames();
    games.sort((a, b) => a.name.localeCompare(b.name, "ja"));
    list.replaceChildren(
      gameRow(LvStorage.kSampleId, "サンプルゲーム", false),
      ...games.map((g) => gameRow(g.id, g.name, true))
    );
  }

  function exportName(id, name) {
    const base = id === LvStorage.kSampleId ? "sample" : name.replace(/[\\/:*?"<>|\x00-\x1f]/g, "_");
    return base + "-saves.tar";
  }

  async function exportSaves(id, name) {
    try {
      const files = await LvStorage.saves(id);
      if (files.length === 0) {
        say("「" + name + "」のセーブはまだありません。");
        return;
      }
      files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      const tar = LvTar.writeTar(
        files.map((f) => ({ name: f.name, bytes: f.bytes, mtime: f.mtime / 1000 }))
      );
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([tar], { type: "application/x-tar" }));
      link.download = exportName(id, name);
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      say("「" + name + "」のセーブを " + link.download + " に書き出しました（" + files.length + " 個のファイル）。");
    } catch (e) {
      say("セーブを書き出せませんでした: " + e.message, true);
    }
  }

  // The save folder's files of an archive, found in it at any depth (the desktop's save
  // folder may be the game folder, archived whole).
  function savesIn(archive) {
    const found = new Map();
    for (const f of archive) {
      const name = f.name.slice(f.name.lastIndexOf("/") + 1);
      if (!LvNames.isSaveFolderFile(name)) continue;
      const key = name.toLowerCase();
      if (found.has(key)) return { error: "「" + name + "」が二つ入っています。" };
      found.set(key, { name, bytes: f.bytes, mtime: f.mtime * 1000 });
    }
    return { files: [...found.values()] };
  }

  async function importSaves(id, name, file) {
    let archive;
    try {
      archive = LvTar.readTar(new Uint8Array(await file.arrayBuffer()));
    } catch (e) {
      say("「" + file.name + "」はセーブを書き出したファイル（tar）として読めません。セーブはそのままです。", true);
      return;
    }
    const { files, error } = savesIn(archive);
    if (error) {
      say(error + "セーブはそのままです。", true);
      return;
    }
    if (files.length === 0) {
      say("「" + file.name + "」にはセーブ（sys_.dat、SAVE?dat、LantrnVo.ini）がありません。セーブはそのままです。", true);
      return;
    }
    const current = await LvStorage.saves(id);
    if (
      current.length > 0 &&
      !confirm("「" + name + "」のいまのセーブを、このファイルのセーブ（" + files.length + " 個）と置き換えますか？")
    ) {
      say("読み込みをやめました。セーブはそのままです。");
      return;
    }
    try {
      await LvStorage.putSaves(id, files, [], true);
      say("「" + name + "」のセーブを読み込みました（" + files.length + " 個のファイル）。");
    } catch (e) {
      say("セーブを読み込めませんでした: " + e.message + "。セーブはそのままです。", true);
    }
  }

  async function removeGame(id, name) {
    if (!confirm("「" + name + "」をこのブラウザから消しますか？（セーブは残ります）")) return;
    await LvStorage.removeGame(id);
    say("「" + name + "」を消しました。セーブは残っています。");
    await showGames();
  }

  // entries: [{path: "Folder/sub/file", file}] as the browser gives them.
  async function openFolder(entries) {
    const { name, files } = LvNames.splitFolder(entries);
    if (!name) {
      say("フォルダを一つ選んでください。", true);
      return;
    }
    if (!LvNames.holdsGame(files.map((f) => f.path))) {
      say(
        "「" + name + "」はゲームのフォルダではありません（" + LvNames.kGameMark +
          " がありません）。保存してあるゲームとセーブはそのままです。",
        true
      );
      return;
    }
    const id = LvStorage.folderGameId(name);
    if (
      (await LvStorage.game(id)) &&
      !confirm("「" + name + "」はもうあります。選んだフォルダの中身で置き換えますか？（セーブはそのままです）")
    ) {
      say("コピーをやめました。");
      return;
    }
    say("「" + name + "」をコピーしています…");
    try {
      await LvStorage.addGame(name, files);
    } catch (e) {
      say("「" + name + "」をコピーできませんでした: " + e.message + "。保存してあるゲームとセーブはそのままです。", true);
      return;
    }
    say("「" + name + "」をこのブラウザにコピーしました。");
    await showGames();
  }

  // A dropped folder's files, walked through the entries the browser gives.
  async function droppedFiles(entry) {
    const out = [];
    const walk = async (e) => {
      if (e.isFile) {
        const file = await new Promise((resolve, reject) => e.file(resolve, reject));
        out.push({ path: e.fullPath.replace(/^\//, ""), file });
      } else if (e.isDirectory) {
        const reader = e.createReader();
        for (;;) {
          const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
          if (batch.length === 0) break;
          for (const child of batch) await walk(child);
        }
      }
    };
    await walk(entry);
    return out;
  }

  function startScreen() {
    const start = $("start");
    start.hidden = false;
    $("play-sample").addEventListener("click", () => {
      location.href = "?play=" + LvStorage.kSampleId;
    });
    const picker = $("pick-folder");
    picker.addEventListener("change", () => {
      const entries = [...picker.files].map((file) => ({ path: file.webkitRelativePath, file }));
      picker.value = "";
      openFolder(entries);
    });
    document.addEventListener("dragover", (e) => {
      e.preventDefault();
      start.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => start.classList.remove("dropping"));
    document.addEventListener("drop", async (e) => {
      e.preventDefault();
      start.classList.remove("dropping");
      const item = [...e.dataTransfer.items].find((i) => i.kind === "file");
      const entry = item && item.webkitGetAsEntry();
      if (!entry || !entry.isDirectory) {
        say("フォルダをドロップしてください。", true);
        return;
      }
      openFolder(await droppedFiles(entry));
    });
    showGames().catch((e) => say("このブラウザの保存領域を開けません: " + e.message, true));
  }

  window.addEventListener("error", (e) => {
    $("status").textContent = "エラー: " + e.message;
  });
  if (params.has("play")) play(params.get("play"));
  else startScreen();
})();
