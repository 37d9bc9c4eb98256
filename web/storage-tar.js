// The saves leave and enter the page as a tar archive: the desktop's own `tar` makes and
// unpacks it, so a play moves between the desktop's save folder and the browser with the
// files inside unchanged byte for byte. Written as plain POSIX ustar; read from ustar,
// GNU and pax archives (what `tar -cf` makes on the desktop).
(function (root) {
  "use strict";

  const kBlock = 512;

  class TarError extends Error {}

  function octal(value, width) {
    // width - 1 digits and a NUL, as ustar asks.
    return value.toString(8).padStart(width - 1, "0") + "\0";
  }

  function putText(block, offset, width, text) {
    const bytes = new TextEncoder().encode(text);
    if (bytes.length > width) throw new TarError("name too long: " + text);
    block.set(bytes, offset);
  }

  function checksum(block) {
    let sum = 0;
    for (let i = 0; i < kBlock; i++) sum += i >= 148 && i < 156 ? 0x20 : block[i];
    return sum;
  }

  // files: [{name, bytes: Uint8Array, mtime: seconds}] -> Uint8Array
  function writeTar(files) {
    let total = 2 * kBlock;
    for (const f of files) total += kBlock + Math.ceil(f.bytes.length / kBlock) * kBlock;
    const out = new Uint8Array(total);
    let at = 0;
    for (const f of files) {
      const header = out.subarray(at, at + kBlock);
      putText(header, 0, 100, f.name);
      putText(header, 100, 8, octal(0o644, 8));
      putText(header, 108, 8, octal(0, 8));
      putText(header, 116, 8, octal(0, 8));
      putText(header, 124, 12, octal(f.bytes.length, 12));
      putText(header, 136, 12, octal(Math.max(0, Math.floor(f.mtime || 0)), 12));
      header[156] = 0x30; // "0": a regular file
      putText(header, 257, 6, "ustar\0");
      putText(header, 263, 2, "00");
      putText(header, 148, 8, checksum(header).toString(8).padStart(6, "0") + "\0 ");
      at += kBlock;
      out.set(f.bytes, at);
      at += Math.ceil(f.bytes.length / kBlock) * kBlock;
    }
    return out; // ends in the two zero blocks already there
  }

  function readText(block, offset, width) {
    let end = offset;
    while (end < offset + width && block[end] !== 0) end++;
    return new TextDecoder().decode(block.subarray(offset, end));
  }

  function readOctal(block, offset, width, what) {
    const text = readText(block, offset, width).trim();
    if (!/^[0-7]*$/.test(text)) throw new TarError("bad " + what);
    return text === "" ? 0 : parseInt(text, 8);
  }

  // The records of a pax extended header: "LEN key=value\n"...
  function paxRecords(bytes) {
    const text = new TextDecoder().decode(bytes);
    const records = {};
    for (const m of text.matchAll(/\d+ ([^=\n]+)=([^\n]*)\n/g)) records[m[1]] = m[2];
    return records;
  }

  // Uint8Array -> [{name, bytes, mtime}] of the regular files, names as stored (a leading
  // "./" removed). Throws TarError for anything that is not a whole, sound tar archive.
  function readTar(data) {
    const files = [];
    let at = 0;
    let longName = null;
    let linkName = null;
    let pax = {};
    for (;;) {
      if (at + kBlock > data.length) throw new TarError("truncated archive");
      const header = data.subarray(at, at + kBlock);
      if (header.every((b) => b === 0)) break;
      const stored = readOctal(header, 148, 8, "checksum");
      if (stored !== checksum(header)) throw new TarError("bad checksum");
      const size = readOctal(header, 124, 12, "size");
      const type = String.fromCharCode(header[156] || 0x30);
      at += kBlock;
      const end = at + size;
      if (end > data.length) throw new TarError("truncated archive");
      const body = data.subarray(at, end);
      at += Math.ceil(size / kBlock) * kBlock;
      if (type === "L" || type === "K") {
        const long = readText(body, 0, body.length);
        if (type === "L") longName = long;
        else linkName = long;
        continue;
      }
      if (type === "x") {
        pax = paxRecords(body);
        continue;
      }
      if (type === "g") continue;
      let name = readText(header, 0, 100);
      if (readText(header, 257, 5) === "ustar") {
        const prefix = readText(header, 345, 155);
        if (prefix) name = prefix + "/" + name;
      }
      if (longName !== null) name = longName;
      if (pax.path !== undefined) name = pax.path;
      const mtime = readOctal(header, 136, 12, "time");
      const clean = (n) => n.replace(/^(\.\/)+/, "");
      if (type === "1") {
        // A hard link: the same bytes as an earlier file (tar stores them once).
        const target = clean(linkName !== null ? linkName : pax.linkpath !== undefined ? pax.linkpath : readText(header, 157, 100));
        const earlier = files.find((f) => f.name === target);
        if (!earlier) throw new TarError("link to a missing file: " + target);
        files.push({ name: clean(name), bytes: earlier.bytes, mtime });
      } else if (type === "0" || type === "7") {
        files.push({ name: clean(name), bytes: body.slice(), mtime });
      } // folders, symbolic links, devices: nothing to keep
      longName = null;
      linkName = null;
      pax = {};
    }
    return files;
  }

  const api = { writeTar, readTar, TarError };
  if (typeof module !== "undefined" && module.exports) module.exports = api;
  else root.LvTar = api;
})(this);
