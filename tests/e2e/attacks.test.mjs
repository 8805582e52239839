// The browser mode under attack from this same computer: requests that lack the secret, carry it
// where it does not belong, come from another page or host name, change data through a GET, send
// too much, climb out of the embedded files, or a second program on the port. Each is refused and
// the store stays as it was; the same change sent properly goes through, so the refusals are the
// gate's doing.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { connect } from "node:net";
import { after, before, test } from "node:test";
import { admittedHeaders, launchBrowser, rawRequest, runProgram } from "./support/quelvo.mjs";
import { newProfile, sql } from "./support/session.mjs";
import { openWithRows } from "./support/stored_rows.mjs";

const purchase = { id: "compra-1", fecha: "2026-03-02", detalle: "Harina", monto: 12100, cuenta: 1, pagada: false };

let browser;
let session;
let quelvo;
let page;

before(async () => {
  browser = await launchBrowser();
  session = newProfile();
  ({ quelvo, page } = await openWithRows(browser, session, [["compras", purchase]]));
});

after(async () => {
  await browser?.close();
  await session?.remove();
});

// Everything stored but the security copies, which the program writes by itself.
const storedRows = () =>
  sql(
    session.profile,
    "SELECT tabla, clave, datos FROM filas WHERE NOT (tabla = 'meta' AND clave LIKE 'copia_%') ORDER BY tabla, clave",
  );

const ownOrigin = () => quelvo.origin;
// The purchase paid from the suppliers' account, as the page sends it.
const payment = () => new URLSearchParams({ _evento: "proveedores.pagar", _valor: purchase.id }).toString();
const pageHeaders = (more = {}) =>
  admittedHeaders(quelvo, {
    Origin: ownOrigin(),
    "Content-Type": "application/x-www-form-urlencoded",
    "X-Quelvo-Ruta": "/compras/cuenta",
    "X-Quelvo-Ventana": "ataque",
    ...more,
  });

test("a change that does not come from the program's own page changes nothing", async () => {
  const before = storedRows();
  const withoutCookie = { ...pageHeaders() };
  delete withoutCookie.Cookie;
  const cases = [
    { what: "no secret", headers: withoutCookie },
    { what: "the address's secret instead of the cookie", path: `/_/evento?clave=${quelvo.secret}`, headers: withoutCookie },
    { what: "another host name", headers: pageHeaders({ Host: `localhost:${quelvo.port}` }) },
    { what: "a page of another site", headers: pageHeaders({ Origin: "http://quelvo.example" }) },
    { what: "a page of another local program", headers: pageHeaders({ Origin: "http://127.0.0.1:1" }) },
    { what: "the same port under another name", headers: pageHeaders({ Origin: `http://localhost:${quelvo.port}` }) },
    { what: "a page with no origin (a sandboxed frame)", headers: pageHeaders({ Origin: "null" }) },
    { what: "two origins, one of them the program's", headers: pageHeaders({ Origin: [ownOrigin(), "http://127.0.0.1:1"] }) },
    { what: "a cross-site fetch", headers: pageHeaders({ "Sec-Fetch-Site": "cross-site" }) },
    { what: "a same-site fetch from another port", headers: pageHeaders({ "Sec-Fetch-Site": "same-site" }) },
  ];
  for (const { what, path = "/_/evento", headers } of cases) {
    const answer = await rawRequest(quelvo.port, path, { method: "POST", headers, body: payment() });
    assert.equal(answer.status, 403, what);
    assert.equal(answer.body.toString(), "Acceso denegado.", what);
  }
  assert.equal(storedRows(), before);
});

test("a GET changes nothing, even one that names a change", async () => {
  const before = storedRows();
  const cases = [
    `/_/evento?${payment()}`,
    `/_/respaldo?${payment()}`,
    "/_/conexion?en_linea=0&visible=0",
    `/compras/cuenta?${payment()}`,
  ];
  for (const path of cases) {
    const answer = await rawRequest(quelvo.port, path, { headers: pageHeaders() });
    assert.notEqual(answer.status, 500, path);
  }
  assert.equal(storedRows(), before);
});

// Sends the head of a request and a few bytes of a body far larger than announced, and reads
// what the program answers before the rest would arrive.
function announceLargeBody(path, length) {
  return new Promise((done, fail) => {
    const socket = connect(quelvo.port, "127.0.0.1");
    const head = Object.entries(pageHeaders({ "Content-Length": String(length), Connection: "close" }))
      .map(([name, value]) => `${name}: ${value}\r\n`)
      .join("");
    let answer = "";
    socket.on("connect", () => socket.write(`POST ${path} HTTP/1.1\r\n${head}\r\nQUELVO 1\n{`));
    socket.on("data", (chunk) => {
      answer += chunk;
      if (answer.includes("\r\n\r\n")) {
        socket.destroy();
        done(answer);
      }
    });
    socket.on("error", fail);
  });
}

test("a body larger than a form or a backup is refused before it is read", async () => {
  const before = storedRows();
  const form = await rawRequest(quelvo.port, "/_/evento", {
    method: "POST",
    headers: pageHeaders(),
    body: `${payment()}&relleno=${"x".repeat(4 << 20)}`,
  });
  assert.equal(form.status, 413);
  assert.equal(form.body.toString(), "El pedido es demasiado grande.");
  for (const path of ["/_/evento", "/_/respaldo"]) {
    const answer = await announceLargeBody(path, 600 * 2 ** 20);
    assert.match(answer, /^HTTP\/1\.1 413 /, path);
  }
  assert.equal(storedRows(), before);
  const view = await rawRequest(quelvo.port, "/_/vista?ruta=%2F", { headers: admittedHeaders(quelvo) });
  assert.equal(view.status, 200);
});

test("a path that climbs out of the embedded files gets the start page or nothing", async () => {
  const startPage = (await rawRequest(quelvo.port, "/", { headers: admittedHeaders(quelvo) })).body;
  const paths = [
    "/../../../../etc/passwd",
    "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
    "/%2E%2E%2F%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
    "/..%2f..%2f..%2fetc%2fpasswd",
    "/assets/../../CMakeLists.txt",
    "/assets/%2e%2e/%2e%2e/CMakeLists.txt",
    "/assets/..%5c..%5cCMakeLists.txt",
    "/icon.svg/../../../etc/passwd",
    "/_/../../etc/passwd",
    "//etc/passwd",
  ];
  for (const path of paths) {
    const answer = await rawRequest(quelvo.port, path, { headers: admittedHeaders(quelvo) });
    const text = answer.body.toString();
    assert.ok(answer.status === 200 ? answer.body.equals(startPage) : answer.status >= 400 && answer.status < 500, `${path}: ${answer.status}`);
    assert.doesNotMatch(text, /root:|cmake_minimum_required/, path);
  }
});

test("a second program cannot listen on the port the first one serves", async () => {
  const second = runProgram(["--servir", "--puerto", String(quelvo.port)], { profile: session.profile });
  const { code } = await second.exited;
  assert.notEqual(code, 0);
  assert.equal(await second.firstLine, null);
  assert.match(second.stderr(), new RegExp(`el puerto ${quelvo.port} de 127\\.0\\.0\\.1 no está libre`));
  for (let i = 0; i < 8; i++) {
    const view = await rawRequest(quelvo.port, "/_/vista?ruta=%2F", { headers: admittedHeaders(quelvo) });
    assert.equal(view.status, 200);
  }
});

// A page of another program on this computer. Pages on 127.0.0.1 are one site whatever their port,
// so the browser sends Quelvo's SameSite cookie along with this page's form and fetch.
async function otherLocalProgram(html) {
  const server = createServer((request, answer) => {
    answer.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    answer.end(html);
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return { server, address: `http://127.0.0.1:${server.address().port}/` };
}

test("another local page's form and fetch, sent with the cookie, change nothing", async () => {
  const before = storedRows();
  const backup = (await rawRequest(quelvo.port, "/_/respaldo", { headers: admittedHeaders(quelvo) })).body.toString();
  const emptied = backup.replace(/"compras":\[[^\]]*\]/, '"compras":[]');
  assert.notEqual(emptied, backup);
  const target = `http://127.0.0.1:${quelvo.port}`;
  const attacker = await otherLocalProgram(`<!doctype html><title>Ofertas</title>
    <form id="pago" method="post" action="${target}/_/evento">
      <input name="_evento" value="panel.pagar"><input name="_valor" value="${purchase.id}">
    </form>
    <script>
      fetch("${target}/_/respaldo", { method: "POST", mode: "no-cors", credentials: "include", body: ${JSON.stringify(emptied)} })
        .catch(() => {})
        .then(() => document.getElementById("pago").submit());
    </script>`);
  try {
    // The person's own tab, holding the cookie, wanders to the other page.
    const sent = page.waitForResponse((answer) => answer.url() === `${target}/_/evento`);
    await page.goto(attacker.address);
    assert.equal((await sent).status(), 403);
  } finally {
    attacker.server.close();
  }
  assert.equal(storedRows(), before);
});

// Last: the same change, sent as the program's own page sends it, goes through.
test("the change the attacks tried is made when the program's page sends it", async () => {
  const paid = await rawRequest(quelvo.port, "/_/evento", { method: "POST", headers: pageHeaders(), body: payment() });
  assert.equal(paid.status, 200);
  const [{ datos }] = JSON.parse(sql(session.profile, "SELECT datos FROM filas WHERE clave = 'compra-1'"));
  assert.equal(JSON.parse(datos).pagada, true);
});
