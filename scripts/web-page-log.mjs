// Opens an address in a running Chromium (its DevTools port) and prints the page's console
// lines, each after the wall time in ms, until a line holds STOP or SECONDS have passed.
// Usage: node --experimental-websocket scripts/web-page-log.mjs PORT URL SECONDS STOP
const [port, url, seconds, stop] = process.argv.slice(2);

async function pageSocket() {
  for (let tries = 0; tries < 100; ++tries) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      const page = targets.find((t) => t.type === "page");
      if (page) return page.webSocketDebuggerUrl;
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("no page in the browser");
}

const socket = new WebSocket(await pageSocket());
let id = 0;
const send = (method, params = {}) => socket.send(JSON.stringify({ id: ++id, method, params }));
const done = (code) => { socket.close(); process.exit(code); };
setTimeout(() => { console.log("timeout"); done(1); }, Number(seconds) * 1000);
socket.onmessage = (event) => {
  const message = JSON.parse(event.data);
  if (message.method !== "Runtime.consoleAPICalled") return;
  const text = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
  console.log(Date.now() + " " + text);
  if (text.includes(stop)) done(0);
};
socket.onopen = () => {
  send("Runtime.enable");
  send("Page.navigate", { url });
};
