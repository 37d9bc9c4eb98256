// Profiles a page in a running Chromium (its DevTools port) with the browser's sampling
// profiler: from the navigation to the console line that holds STOP, or from the line that
// holds START (or, for START "@MS", from MS after the navigation) to the one that holds
// STOP. Prints the page's console lines (each after the
// wall time in ms), then the functions that took the most time themselves, as JSON lines.
// Usage: node --experimental-websocket scripts/web-profile.mjs PORT URL SECONDS STOP [START] [TOP]
import { pageSocket } from "./web-devtools.mjs";

const [port, url, seconds, stop, start = "", top = "25"] = process.argv.slice(2);

const socket = await pageSocket(port);
let id = 0;
const waiting = new Map();
const send = (method, params = {}) =>
  new Promise((resolve) => {
    waiting.set(++id, resolve);
    socket.send(JSON.stringify({ id, method, params }));
  });
const done = (code) => {
  socket.close();
  process.exit(code);
};
setTimeout(() => {
  console.log("timeout");
  done(1);
}, Number(seconds) * 1000);

// Self time by function (name and script), in ms, the largest first.
function summary(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  let total = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const dt = (deltas[i + 1] ?? 0) / 1000;
    total += dt;
    const f = node.callFrame;
    const key = (f.functionName || "(anonymous)") + " " + (f.url.split("/").pop() || "") ;
    self.set(key, (self.get(key) ?? 0) + dt);
  }
  const rows = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, Number(top));
  console.log(JSON.stringify({ profiled_ms: Math.round(total) }));
  for (const [name, ms] of rows) console.log(JSON.stringify({ self_ms: Math.round(ms), name }));
}

let profiling = false;
socket.onmessage = async (event) => {
  const message = JSON.parse(event.data);
  if (message.id && waiting.has(message.id)) {
    waiting.get(message.id)(message.result);
    waiting.delete(message.id);
    return;
  }
  if (message.method !== "Runtime.consoleAPICalled") return;
  const text = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
  console.log(Date.now() + " " + text);
  if (start && !start.startsWith("@") && !profiling && text.includes(start)) {
    profiling = true;
    await send("Profiler.start");
  } else if (text.includes(stop)) {
    const { profile } = await send("Profiler.stop");
    summary(profile);
    // What the page fetched, when (ms from the navigation): start, response end.
    const { result } = await send("Runtime.evaluate", {
      expression: `JSON.stringify(performance.getEntriesByType("resource").map((e) =>
        [e.name.split("/").pop(), Math.round(e.startTime), Math.round(e.responseEnd)]))`,
    });
    console.log(JSON.stringify({ fetched: JSON.parse(result.value) }));
    done(0);
  }
};
socket.onopen = async () => {
  await send("Runtime.enable");
  await send("Profiler.enable");
  await send("Profiler.setSamplingInterval", { interval: 200 });
  if (!start) {
    profiling = true;
    await send("Profiler.start");
  } else if (start.startsWith("@")) {
    setTimeout(() => {
      profiling = true;
      send("Profiler.start");
    }, Number(start.slice(1)));
  }
  await send("Page.navigate", { url });
};
