// Drives the page in Debian's chromium over the DevTools protocol: the browser, the
// canvas's picture (the game's 640x480 below the menu bar) and its comparison with the
// desktop's golden frames, input in the game's own coordinates.
"use strict";
const fs = require("node:fs");
const { PNG } = require("pngjs");
const puppeteer = require("puppeteer-core");

const kWidth = 640;
const kHeight = 480;
const kMenuBar = 19; // the menu bar above the game's picture, in the canvas
const kItemReach = 24; // rows above and below a point that the item there may cover

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch() {
  return puppeteer.launch({
    executablePath: process.env.LV_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // As root chromium needs --no-sandbox; the page's sound may start without a click,
    // so the mixer runs from the first frame.
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required", "--window-size=800,600"],
    defaultViewport: { width: 800, height: 600 },
    protocolTimeout: 120000,
  });
}

// Counts the sound the page's mixer hands the browser: every call of its audio callback
// and the loudest sample since the counters were last reset.
function watchAudio() {
  window.__lvAudio = { callbacks: 0, peak: 0 };
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, "onaudioprocess", {
      get: () => handler,
      set: (h) => {
        handler = h;
        node.addEventListener("audioprocess", (e) => {
          window.__lvAudio.callbacks++;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
            for (const v of e.outputBuffer.getChannelData(c))
              if (Math.abs(v) > window.__lvAudio.peak) window.__lvAudio.peak = Math.abs(v);
        });
      },
    });
    // The counting listener runs after the program's, which fills the buffer.
    node.addEventListener("audioprocess", (e) => handler && handler.call(node, e));
    return node;
  };
}

async function newPage(browser) {
  const page = await browser.newPage();
  page.on("dialog", (d) => d.accept());
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  await page.evaluateOnNewDocument(watchAudio);
  return page;
}

// The canvas's place in the page, waited for until the program has sized it.
async function canvasBox(page) {
  await page.waitForFunction(
    (h) => {
      const c = document.getElementById("canvas");
      return c && !document.getElementById("stage").hidden && c.getBoundingClientRect().height >= h;
    },
    { timeout: 120000 },
    kHeight
  );
  return (await page.$("#canvas")).boundingBox();
}

// The game's picture now: {width, height, data: RGBA}.
async function picture(page) {
  const box = await canvasBox(page);
  const png = await page.screenshot({
    clip: { x: box.x, y: box.y + kMenuBar, width: kWidth, height: kHeight },
    type: "png",
  });
  return PNG.sync.read(Buffer.from(png));
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// null when both pictures hold the same colours everywhere (outside the rectangle
// `ignore`, [x0, y0, x1, y1], when given); else what differs.
function difference(a, b, ignore) {
  if (a.width !== b.width || a.height !== b.height)
    return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
  let count = 0;
  let first = null;
  for (let i = 0; i < a.data.length; i += 4) {
    const x = (i / 4) % a.width;
    const y = Math.floor(i / 4 / a.width);
    if (ignore && x >= ignore[0] && x < ignore[2] && y >= ignore[1] && y < ignore[3]) continue;
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
      if (!first) first = `(${x}, ${y})`;
      count++;
    }
  }
  return count === 0 ? null : `${count} pixels differ, the first at ${first}`;
}

// Polls the picture until it equals `expected` (a picture) or `ms` pass; returns null or
// the last difference. A picture that never came is kept in $LV_WEB_ARTIFACTS with the
// expected one, when that names a folder and `keep` is not false.
let failures = 0;
async function waitForPicture(page, expected, ms, keep = true) {
  const until = Date.now() + ms;
  let actual;
  let last;
  do {
    actual = await picture(page);
    last = difference(actual, expected);
    if (!last) return null;
    await sleep(50);
  } while (Date.now() < until);
  const folder = process.env.LV_WEB_ARTIFACTS;
  if (folder && keep) {
    fs.mkdirSync(folder, { recursive: true });
    const n = ++failures;
    fs.writeFileSync(`${folder}/${n}-actual.png`, PNG.sync.write(actual));
    fs.writeFileSync(`${folder}/${n}-expected.png`, PNG.sync.write(expected));
    last += `; see ${folder}/${n}-actual.png`;
  }
  return last;
}

// A point of the game's picture in the page's coordinates.
async function at(page, x, y) {
  const box = await canvasBox(page);
  return { x: box.x + x, y: box.y + kMenuBar + y };
}

async function click(page, x, y) {
  const p = await at(page, x, y);
  await page.mouse.click(p.x, p.y);
}

async function move(page, x, y) {
  const p = await at(page, x, y);
  await page.mouse.move(p.x, p.y);
}

// Moves the pointer onto an item from where it rests (off the item) and waits until the
// item lights up: the game then answers to the item, which it does not while the screen
// still fades in. False when it did not light up within `ms`.
async function lightUp(page, x, y, ms = 15000) {
  const before = await picture(page);
  await move(page, x, y);
  for (const until = Date.now() + ms; Date.now() < until; await sleep(50))
    if (difference(before, await picture(page))) return true;
  return false;
}

// The picture once it stays the same for `quietMs` (outside the rectangle `ignore`, which
// may change by itself): what a load shows after its passing effects (the date card fades
// in and out over three seconds). Null when it keeps changing for `ms`.
async function settledPicture(page, ignore, quietMs = 1000, ms = 20000) {
  let last = await picture(page);
  let since = Date.now();
  for (const until = Date.now() + ms; Date.now() < until; await sleep(100)) {
    const now = await picture(page);
    if (difference(last, now, ignore)) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return last;
    }
  }
  return null;
}

// Clicks an item that the game takes when the button is let go over it (the title's
// buttons, the choices, the map's places). The game reads the pointer once a tick, so the
// pointer stays on the item until the game has answered: the picture changed beyond the
// item's own row, where the item lights up and shows itself pressed. False when the game
// did not answer within `ms`.
async function pick(page, x, y, ms = 15000) {
  const before = await picture(page);
  await click(page, x, y);
  const row = [0, y - kItemReach, kWidth, y + kItemReach];
  for (const until = Date.now() + ms; Date.now() < until; await sleep(50))
    if (difference(before, await picture(page), row)) return true;
  return false;
}

// pick, with the click and a move of the pointer to (awayX, awayY) sent in one task of
// the page: the program sees them all between two of its ticks, as from a quick hand.
async function pickAndLeave(page, x, y, awayX, awayY, ms = 15000) {
  const before = await picture(page);
  const from = await at(page, x, y);
  const to = await at(page, awayX, awayY);
  await page.evaluate(
    (from, to) => {
      const canvas = document.getElementById("canvas");
      const send = (type, p, target) =>
        target.dispatchEvent(
          new MouseEvent(type, { bubbles: true, clientX: p.x, clientY: p.y, button: 0, buttons: type === "mousedown" ? 1 : 0 })
        );
      send("mousedown", from, canvas);
      send("mouseup", from, canvas);
      send("mousemove", to, canvas);
    },
    from,
    to
  );
  const row = [0, y - kItemReach, kWidth, y + kItemReach];
  for (const until = Date.now() + ms; Date.now() < until; await sleep(50))
    if (difference(before, await picture(page), row)) return true;
  return false;
}

// A point of the menu bar and the dialogs above the picture (canvas coordinates).
async function clickCanvas(page, x, y) {
  const box = await canvasBox(page);
  await page.mouse.click(box.x + x, box.y + y);
}

module.exports = {
  launch,
  newPage,
  picture,
  readPng,
  difference,
  waitForPicture,
  click,
  lightUp,
  pick,
  pickAndLeave,
  settledPicture,
  move,
  clickCanvas,
  sleep,
};
