// One browser-less session of `quelvo --servir`: exchanges the printed address for the cookie and
// then sends views and screen events as the page's script does, over plain HTTP, naming the
// program's own page as their origin as a browser would.
import { request as httpRequest } from "node:http";

const sessionCookie = (quelvo) => `${quelvo.cookieName}=${quelvo.secret}`;

function send(quelvo, path, { method = "GET", headers = {}, body } = {}) {
  return new Promise((done, fail) => {
    const outgoing = httpRequest(
      { host: "127.0.0.1", port: quelvo.port, path, method, agent: false,
        headers: { Host: `127.0.0.1:${quelvo.port}`, Origin: quelvo.origin, ...headers } },
      (answer) => {
        const chunks = [];
        answer.on("data", (chunk) => chunks.push(chunk));
        answer.on("end", () =>
          done({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(chunks).toString() }),
        );
        answer.on("error", fail);
      },
    );
    outgoing.on("error", fail);
    outgoing.end(body);
  });
}

// Exchanges the address for the cookie; the session then opens windows of the program.
export async function openSession(quelvo) {
  const opened = await send(quelvo, `/?clave=${quelvo.secret}`);
  if (opened.status !== 303) throw new Error(`the address was refused: ${opened.status}`);
  const session = { window: (windowId) => programWindow(quelvo, windowId) };
  // The address is printed before the data is open; until then every screen says "Cargando…"
  // and events do nothing.
  const start = session.window("_apertura");
  while ((await start.view("/")).body.includes("Cargando…")) await new Promise((wait) => setTimeout(wait, 10));
  return session;
}

// A window of the program: its id travels with every view and event, as a tab's does, and keeps
// the working values of its screens.
function programWindow(quelvo, windowId) {
  const headersFor = (route) => ({
    Cookie: sessionCookie(quelvo),
    "X-Quelvo-Ventana": windowId,
    "X-Quelvo-Ruta": route,
  });
  return {
    view: (route) => send(quelvo, `/_/vista?ruta=${encodeURIComponent(route)}`, { headers: headersFor(route) }),
    event(route, evento, fields = {}) {
      const body = new URLSearchParams({ _evento: evento, ...fields }).toString();
      return send(quelvo, "/_/evento", {
        method: "POST",
        headers: { ...headersFor(route), "Content-Type": "application/x-www-form-urlencoded" },
        body,
      });
    },
    restore(route, bytes) {
      return send(quelvo, "/_/respaldo", {
        method: "POST",
        headers: { ...headersFor(route), "Content-Type": "application/octet-stream" },
        body: bytes,
      });
    },
    backup: () => send(quelvo, "/_/respaldo", { headers: headersFor("/config") }),
  };
}
