// The page's file rules and its save archive, run under Node: the archive against the
// desktop's own tar in both directions, damaged archives, and the names that make a game
// and a save folder.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");

const { writeTar, readTar, TarError } = require("../../web/storage-tar.js");
const names = require("../../web/storage-names.js");

// Bytes that show any change: every byte value, and a size that is not whole blocks.
function sample(n, seed) {
  const b = new Uint8Array(n);
  for (let i = 0; i < n; i++) b[i] = (i * 31 + seed * 7) & 0xff;
  return b;
}

const saveFolder = [
  { name: "sys_.dat", bytes: sample(1300, 1), mtime: 1700000000 },
  { name: "SAVE3dat", bytes: sample(512, 2), mtime: 1700000100 },
  { name: "SAVEQdat", bytes: sample(0, 3), mtime: 1700000200 },
  { name: "LantrnVo.ini", bytes: new TextEncoder().encode("[Comfort]\nAutoAdvanceSpeed=5\n"), mtime: 1700000300 },
];

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "lv-web-tar-"));
}

test("the desktop's tar unpacks an exported archive to the same files", () => {
  const dir = tempDir();
  fs.writeFileSync(path.join(dir, "saves.tar"), writeTar(saveFolder));
  fs.mkdirSync(path.join(dir, "out"));
  execFileSync("tar", ["-xf", path.join(dir, "saves.tar"), "-C", path.join(dir, "out")]);
  for (const f of saveFolder) {
    const got = fs.readFileSync(path.join(dir, "out", f.name));
    assert.deepStrictEqual(new Uint8Array(got), f.bytes, f.name);
    assert.strictEqual(Math.floor(fs.statSync(path.join(dir, "out", f.name)).mtimeMs / 1000), f.mtime);
  }
  assert.deepStrictEqual(fs.readdirSync(path.join(dir, "out")).sort(), saveFolder.map((f) => f.name).sort());
});

// What a player may make on the desktop: each of tar's formats, the folder itself, its
// files named with "./" (stored as a hard link to the same file), and a long path where
// the format has room for one.
for (const format of ["gnu", "ustar", "pax", "v7"]) {
  test(`an archive the desktop's tar makes (${format}) is read byte for byte`, () => {
    const dir = tempDir();
    const long = format !== "v7";
    const deep = path.join(dir, "game", "a".repeat(60), "b".repeat(60));
    fs.mkdirSync(long ? deep : path.join(dir, "game"), { recursive: true });
    for (const f of saveFolder) fs.writeFileSync(path.join(dir, "game", f.name), f.bytes);
    if (long) fs.writeFileSync(path.join(deep, "SAVE7dat"), sample(700, 9));
    const tarFile = path.join(dir, "made.tar");
    execFileSync("tar", [`--format=${format}`, "-cf", tarFile, "-C", dir, "game", "-C", path.join(dir, "game"), "./sys_.dat"]);
    const files = readTar(new Uint8Array(fs.readFileSync(tarFile)));
    const byName = new Map(files.map((f) => [f.name, f.bytes]));
    for (const f of saveFolder) assert.deepStrictEqual(byName.get("game/" + f.name), f.bytes, f.name);
    assert.deepStrictEqual(byName.get("sys_.dat"), saveFolder[0].bytes, "./ is dropped");
    if (long) {
      const name = "game/" + "a".repeat(60) + "/" + "b".repeat(60) + "/SAVE7dat";
      assert.deepStrictEqual(byName.get(name), sample(700, 9), "long name");
    }
    assert.ok(files.every((f) => !f.name.endsWith("/")), "folders are not files");
  });
}

test("a damaged archive is refused", async (t) => {
  const good = writeTar(saveFolder);
  const flipped = good.slice();
  flipped[10] ^= 0x20; // a name byte: the checksum no longer fits
  const badSize = good.slice();
  badSize.set(new TextEncoder().encode("9x"), 124);
  const cases = [
    ["cut inside a file's data", good.slice(0, 700)],
    ["cut before its end blocks", good.slice(0, good.length - 1024)],
    ["a wrong checksum", flipped],
    ["a size that is not a number", badSize],
    ["empty", new Uint8Array(0)],
    ["not a tar at all", new TextEncoder().encode("PK\x03\x04".padEnd(2048, "z"))],
  ];
  for (const [what, bytes] of cases)
    await t.test(what, () => assert.throws(() => readTar(bytes), TarError));
});

test("a folder holds a game when it has the scenario, in any letter case", () => {
  const cases = [
    [["system/text_data.wbc", "image/a.pcd"], true],
    [["SYSTEM/TEXT_DATA.WBC"], true],
    [["System/Text_Data.wbc"], true],
    [["text_data.wbc", "system/other.wbc"], false],
    [["sub/system/text_data.wbc"], false],
    [["system/text_data.wbc.bak"], false],
    [[], false],
  ];
  for (const [paths, expected] of cases) assert.strictEqual(names.holdsGame(paths), expected, paths.join(","));
});

test("the save folder's files are told by name", () => {
  const cases = [
    ["sys_.dat", true],
    ["SYS_.DAT", true],
    ["SAVE0dat", true],
    ["save12dat", true],
    ["SAVEQdat", true],
    ["LantrnVo.ini", true],
    ["SAVEdat", false],
    ["SAVE3dat.tmp12_0", false],
    ["sys_.dat.unreadable", false],
    ["SAVE3xdat", false],
    ["text_data.wbc", false],
  ];
  for (const [name, expected] of cases) assert.strictEqual(names.isSaveFolderFile(name), expected, name);
});

test("a chosen folder's name and its files' paths", () => {
  const f = {};
  assert.deepStrictEqual(
    names.splitFolder([
      { path: "My Game/system/text_data.wbc", file: f },
      { path: "My Game/a.txt", file: f },
    ]),
    { name: "My Game", files: [{ path: "system/text_data.wbc", file: f }, { path: "a.txt", file: f }] }
  );
  // Files of two folders have no one folder name.
  assert.strictEqual(names.splitFolder([{ path: "a/x", file: f }, { path: "b/x", file: f }]).name, "");
  assert.strictEqual(names.splitFolder([]).name, "");
});
