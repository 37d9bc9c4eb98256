// Opens an address in a running Chromium (its DevTools port) and prints the page's console
// lines, each after the wall time in ms, until a line holds STOP or SECONDS have passed.
// Usage: node --experimental-websocket scripts/web-page-log.mjs PORT URL SECONDS STOP
import { pageSocket } from "./web-devtools.mjs";

const [port, url, seconds, stop] = process.argv.slice(2);

const socket = await pageSocket(port);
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
