// The DevTools socket of the page in a running Chromium (its remote debugging port), for
// the scripts that drive the page: web-page-log.mjs and web-profile.mjs.
export async function pageSocket(port) {
  for (let tries = 0; tries < 100; ++tries) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      const page = targets.find((t) => t.type === "page");
      if (page) return new WebSocket(page.webSocketDebuggerUrl);
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("no page in the browser");
}
