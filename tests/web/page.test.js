// The page in a real browser: the sample's title and story with the desktop's golden
// frames, saves that outlast a reload, saves out and in as a file, a player's own game
// folder, a folder that is not a game, and the mixer's sound. The steps share one browser
// (its storage is what they test) and run in order.
//
// LV_WEB_URL: the served site; LV_GOLDEN: tests/data/playthrough; LV_WEB_GAME: a game
// folder on disk (the sample game) to open as a player's own.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const d = require("./page-driver.js");

const site = process.env.LV_WEB_URL;
const golden = (name) => d.readPng(path.join(process.env.LV_GOLDEN, name));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "lv-web-test-"));

let browser;
let page;
before(async () => {
  browser = await d.launch();
  page = await d.newPage(browser);
});
after(async () => {
  if (browser) await browser.close();
});

// Where the game's own texts and menus are, in the canvas (menu bar included).
const kFileMenu = [40, 10];
const kSaveItem = [40, 35];
const kLoadItem = [40, 53];
const kReturnToTitle = [40, 175];
const kSlot3 = [220, 141];
const kAskYes = [271, 273]; // はい of ロードしますか？
const kDialogOk = [451, 421];
// A place of the picture where nothing is (the headless tests park the pointer there).
const kPark = [630, 5];
// The message window below its choice items, and the sea of the maps: a click there
// moves the text on and picks nothing.
const kMoveOn = [320, 462];
const kStart = [505, 253]; // はじめから
const kFirstChoice = [330, 355];
const kHarbour = [100, 420]; // the free map's first place
const kClickWaitMark = [585, 430, 640, 480];

// What the player sees at the first spoken line, kept to compare after the load.
let spokenLine;
// The mixer's output while that line began.
let voiced;

async function playSample() {
  await page.goto(site + "?play=sample");
  const diff = await d.waitForPicture(page, golden("title.png"), 120000);
  assert.strictEqual(diff, null, "the title: " + diff);
}

async function audio() {
  return page.evaluate(() => ({ ...window.__lvAudio }));
}

// Loads slot 3 through the menu and its dialog.
async function loadSlot3() {
  await d.clickCanvas(page, ...kFileMenu);
  await d.clickCanvas(page, ...kLoadItem);
  await d.sleep(500);
  await d.clickCanvas(page, ...kSlot3);
  await d.clickCanvas(page, ...kDialogOk);
  await d.sleep(500);
  await d.clickCanvas(page, ...kAskYes);
  await d.move(page, ...kPark);
}

// What slot 3 shows once loaded in the session that saved it.
let loaded;

test("the sample's title shows as on the desktop", playSample);

// The title's はじめから, once the title answers to the pointer.
async function start() {
  assert.ok(await d.lightUp(page, ...kStart), "はじめから does not light up");
  assert.ok(await d.pick(page, ...kStart), "the story never began");
}

// The next picture after `before`: one that differs from it beside the click-wait mark
// (which blinks by itself), taken once the text has come; null when none came.
async function next(before) {
  for (const until = Date.now() + 15000; Date.now() < until; await d.sleep(200))
    if (d.difference(before, await d.picture(page), kClickWaitMark))
      return (await d.sleep(2000), d.picture(page));
  return null;
}

test("clicks advance the story to the first spoken line", async () => {
  // A click let go over はじめから and a move off it before the game's next tick.
  assert.ok(await d.lightUp(page, ...kStart), "はじめから does not light up");
  assert.ok(await d.pickAndLeave(page, ...kStart, ...kPark), "a quick click on はじめから went untaken");
  let before = await next(golden("title.png"));
  assert.ok(before, "the story never began");
  // Each click shows something new, up to the first spoken line.
  for (let i = 0; i < 6; i++) {
    if (i === 5) await page.evaluate(() => Object.assign(window.__lvAudio, { callbacks: 0, peak: 0 }));
    await d.click(page, ...kMoveOn);
    await d.move(page, ...kPark);
    before = await next(before);
    assert.ok(before, `click ${i + 1} changed nothing`);
  }
  spokenLine = before;
  voiced = await audio();
});

// Measured over the last click of the story step, which brought up the spoken line.
test("the audio callback runs and mixes the line's voice to sound", () => {
  assert.ok(voiced, "needs the story step");
  assert.ok(voiced.callbacks > 0, "the audio callback never ran");
  assert.ok(voiced.peak > 0.01, `the voice line is silent (peak ${voiced.peak})`);
});

test("a save to slot 3 outlasts a reload and loads to the same picture", async () => {
  assert.ok(spokenLine, "needs the story step");
  await d.clickCanvas(page, ...kFileMenu);
  await d.clickCanvas(page, ...kSaveItem);
  await d.sleep(500);
  await d.clickCanvas(page, ...kSlot3);
  await d.clickCanvas(page, ...kDialogOk);
  await d.move(page, ...kPark);
  // The dialog has gone once the save is stored.
  assert.strictEqual(await d.waitForPicture(page, spokenLine, 10000), null, "the dialog stays");
  // Loaded from the title, as after the reload.
  await d.clickCanvas(page, ...kFileMenu);
  await d.clickCanvas(page, ...kReturnToTitle);
  assert.strictEqual(await d.waitForPicture(page, golden("title.png"), 60000), null, "no title");
  await loadSlot3();
  // Once the date card has gone: it shows for three seconds, two of them still.
  loaded = await d.settledPicture(page, kClickWaitMark, 3000);
  assert.ok(loaded, "the loaded scene keeps changing");
  assert.ok(d.difference(loaded, golden("title.png")), "the load did nothing");
  await playSample();
  await loadSlot3();
  const diff = await d.waitForPicture(page, loaded, 20000);
  assert.strictEqual(diff, null, "after the reload: " + diff);
});

test("clicks play on to the first choice and the free map as on the desktop", async () => {
  await playSample();
  await start();
  // The pointer rests on the first item of whatever offers items, as the desktop's
  // playthrough picks it; a click elsewhere moves the text on.
  const goals = [
    ["choice.png", golden("choice.png"), kFirstChoice],
    ["free_map.png", golden("free_map.png"), kHarbour],
  ];
  const until = Date.now() + 300000;
  while (goals.length > 0 && Date.now() < until) {
    const [, picture, item] = goals[0];
    // From elsewhere onto the item: the items light up on the pointer's motion.
    await d.move(page, ...kPark);
    await d.move(page, ...item);
    if ((await d.waitForPicture(page, picture, 300, false)) === null) {
      if (!(await d.pick(page, ...item))) {
        await d.waitForPicture(page, golden("title.png"), 0); // the picture kept for a look
        assert.fail(`${goals[0][0]}: the item did not take the click`);
      }
      goals.shift();
      continue;
    }
    await d.click(page, ...kMoveOn);
    await d.sleep(150);
  }
  if (goals.length > 0) await d.waitForPicture(page, goals[0][1], 1000); // kept for a look
  assert.deepStrictEqual(goals.map((g) => g[0]), [], "never shown");
});

test("Return moves the story on; Escape asks, and leaving goes back to the start screen", async () => {
  await playSample();
  await start();
  await d.move(page, ...kPark);
  const first = await next(golden("title.png"));
  assert.ok(first, "the story never began");
  await page.keyboard.press("Enter");
  assert.ok(await next(first), "Return changed nothing");
  const story = await d.picture(page);
  await page.keyboard.press("Escape");
  // The question 終了しますか？ over the story; the game stays until it is answered.
  assert.ok(await next(story), "Escape did not ask");
  assert.match(await page.evaluate(() => location.search), /play=sample/, "left without asking");
  await d.clickCanvas(page, ...kAskYes);
  await page.waitForFunction(() => location.search === "" && !document.getElementById("start").hidden);
});

// ---- The start screen: the browser's games and saves ----

const downloads = path.join(work, "downloads");

async function startScreen() {
  await page.goto(site);
  await page.waitForSelector(`#games li[data-game-id="sample"]`);
}

// What the browser keeps: the games' names and every game's saves, {id: {name: bytes}}.
async function kept() {
  return page.evaluate(async () => {
    const games = await LvStorage.listGames();
    const saves = {};
    for (const id of [LvStorage.kSampleId, ...games.map((g) => g.id)]) {
      saves[id] = {};
      for (const f of await LvStorage.saves(id)) saves[id][f.name] = Array.from(f.bytes);
    }
    return { games: games.map((g) => [g.id, g.name, g.files]), saves };
  });
}

// Exports a game's saves through its button; the downloaded tar unpacked by the
// desktop's tar into a new folder: {name: Buffer}.
async function exportSaves(id, fileName) {
  const cdp = await browser.target().createCDPSession();
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click(`#games li[data-game-id="${id}"] button.export`);
  const file = path.join(downloads, fileName);
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await d.sleep(100);
  assert.ok(fs.existsSync(file), "no download " + fileName + ": " + (await message()));
  const out = fs.mkdtempSync(path.join(work, "unpacked-"));
  const copy = out + ".tar";
  fs.copyFileSync(file, copy);
  execFileSync("tar", ["-xf", file, "-C", out]);
  const files = {};
  for (const name of fs.readdirSync(out)) files[name] = fs.readFileSync(path.join(out, name));
  return { tar: copy, files };
}

async function message() {
  return page.$eval("#message", (e) => e.textContent);
}

let exported;

test("the saves go out as a tar holding byte for byte what the browser keeps", async () => {
  await startScreen();
  const before = await kept();
  exported = await exportSaves("sample", "sample-saves.tar");
  assert.ok("SAVE3dat" in exported.files, "slot 3 is missing: " + Object.keys(exported.files));
  const stored = before.saves.sample;
  assert.deepStrictEqual(Object.keys(exported.files).sort(), Object.keys(stored).sort());
  for (const [name, bytes] of Object.entries(exported.files))
    assert.ok(bytes.equals(Buffer.from(stored[name])), name + " differs");
});

// Each of a folder's names in capitals, as a copy from a file system that ignores case
// may have them.
function copyInCapitals(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
    const target = path.join(to, entry.name.toUpperCase());
    if (entry.isDirectory()) copyInCapitals(path.join(from, entry.name), target);
    else fs.copyFileSync(path.join(from, entry.name), target);
  }
}

test("a folder that is not a game gets a message and nothing kept changes", async () => {
  const folder = path.join(work, "Photos");
  fs.mkdirSync(path.join(folder, "system"), { recursive: true });
  fs.writeFileSync(path.join(folder, "system", "text_data.txt"), "not a scenario");
  fs.writeFileSync(path.join(folder, "sys_.dat"), "not a game's");
  await startScreen();
  const before = await kept();
  await (await page.$("#pick-folder")).uploadFile(folder);
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  assert.match(await message(), /「Photos」はゲームのフォルダではありません/);
  assert.deepStrictEqual(await kept(), before);
});

const ownGame = "folder:mygame";

test("a player's game folder, its names in capitals, is kept and found again, and plays", async () => {
  const folder = path.join(work, "mygame");
  copyInCapitals(process.env.LV_WEB_GAME, folder);
  await startScreen();
  await (await page.$("#pick-folder")).uploadFile(folder);
  await page.waitForFunction(() => /コピーしました/.test(document.getElementById("message").textContent), {
    timeout: 60000,
  });
  await startScreen(); // a later visit
  const games = (await kept()).games;
  assert.deepStrictEqual(games.map((g) => g.slice(0, 2)), [[ownGame, "mygame"]]);
  await page.click(`#games li[data-game-id="${ownGame}"] button.play`);
  const diff = await d.waitForPicture(page, golden("title.png"), 120000);
  assert.strictEqual(diff, null, "the title: " + diff);
});

test("saves imported into another game export again byte for byte and load there", async () => {
  assert.ok(exported, "needs the export step");
  await startScreen();
  const input = await page.$(`#games li[data-game-id="${ownGame}"] input[type=file]`);
  await input.uploadFile(exported.tar);
  await page.waitForFunction(() => /読み込みました/.test(document.getElementById("message").textContent));
  const again = await exportSaves(ownGame, "mygame-saves.tar");
  assert.deepStrictEqual(Object.keys(again.files).sort(), Object.keys(exported.files).sort());
  for (const [name, bytes] of Object.entries(exported.files))
    assert.ok(again.files[name].equals(bytes), name + " differs after the round trip");
  assert.ok(loaded, "needs the save step");
  await page.goto(site + "?play=" + encodeURIComponent(ownGame));
  assert.strictEqual(await d.waitForPicture(page, golden("title.png"), 120000), null);
  await loadSlot3();
  const diff = await d.waitForPicture(page, loaded, 20000);
  assert.strictEqual(diff, null, "after the load: " + diff);
});

test("an archive that is not the saves' is refused and the saves stay", async () => {
  await startScreen();
  const before = await kept();
  const cases = [
    ["cut.tar", fs.readFileSync(exported.tar).subarray(0, 700), /として読めません/],
    ["empty.tar", Buffer.alloc(1024), /セーブ（sys_.dat、SAVE\?dat、LantrnVo.ini）がありません/],
  ];
  for (const [name, bytes, expected] of cases) {
    const file = path.join(work, name);
    fs.writeFileSync(file, bytes);
    await page.evaluate(() => (document.getElementById("message").textContent = ""));
    const input = await page.$(`#games li[data-game-id="sample"] input[type=file]`);
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById("message").textContent !== "");
    assert.match(await message(), expected, name);
  }
  assert.deepStrictEqual(await kept(), before);
});
